#include "app/about_text_win.h"

#include "app/shell_texts.h"

namespace quirtle {

std::wstring AboutText() {
    const std::wstring lines[] = {
        L"Quirtle是一款简单的截图软件。",
        L"包含含以下功能：",
        L"    1.自动保存(可选路径)",
        L"    2.全屏截图",
        L"    3.活动窗口截图",
        L"    4.区域截图功能",
        L"    5.可保存为JPG、BMP、PNG格式",
        L"    6.可选两种文件名样式(暂留一种)",
        L"默认快捷键：",
        L"    1.全屏：PrintScreen",
        L"    2.活动窗口：Alt+PrintScreen",
        L"    3.区域：Ctrl+Alt+X",
        L"使用提示：",
        L"    1.推荐使用快捷键截取图像；",
        L"    2.若您打算使用托盘菜单截取活动窗口，",
        L"    请在点击之后迅速激活需要截取的窗口。",
        std::wstring(L"更新或反馈，请访问【") + kMakerSiteWide + L"】。",
    };
    std::wstring text;
    for (const auto& line : lines) {
        if (!text.empty())
            text += L"\r\n";
        text += line;
    }
    return text;
}

}  // namespace quirtle
