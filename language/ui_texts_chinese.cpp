// The Chinese interface: the program's own language, shown unless another is chosen.
#include "language/ui_texts.h"

namespace quirtle {

namespace {

constexpr UiTexts kChinese = {
    .trayHint = L"Quirtle",
    .menuFullScreen = L"全屏截图",
    .menuActiveWindow = L"活动窗口",
    .menuRegion = L"区域截图",
    .menuOptions = L"选项(&O)",
    .menuAbout = L"关于(&A)",
    .menuVersion = L"Ver 0.5",
    .menuMaker = L"@Durnavel",
    .menuExit = L"退出(&E)",
    .countdownHint = L"Quirtle：{seconds} 秒后截图，Esc 取消",

    .aboutCaption = L"关于",
    .aboutText =
        L"Quirtle是一款简单的截图软件。\r\n"
        L"包含含以下功能：\r\n"
        L"    1.自动保存(可选路径)\r\n"
        L"    2.全屏截图\r\n"
        L"    3.活动窗口截图\r\n"
        L"    4.区域截图功能\r\n"
        L"    5.可保存为JPG、BMP、PNG格式\r\n"
        L"    6.可选两种文件名样式(暂留一种)\r\n"
        L"默认快捷键：\r\n"
        L"    1.全屏：PrintScreen\r\n"
        L"    2.活动窗口：Alt+PrintScreen\r\n"
        L"    3.区域：Ctrl+Alt+X\r\n"
        L"使用提示：\r\n"
        L"    1.推荐使用快捷键截取图像；\r\n"
        L"    2.若您打算使用托盘菜单截取活动窗口，\r\n"
        L"    请在点击之后迅速激活需要截取的窗口。\r\n"
        L"更新或反馈，请访问【{site}】。",

    .alreadyRunningText = L"Quirtle已有实例在运行了！",
    .alreadyRunningCaption = L"错误",
    .startFailureText = L"Cannot create the program's window.",

    .hotKeyFailureCaption = L"提示",
    .fullScreenHotKeyFailure = L"注册全屏截图热键失败！",
    .activeWindowHotKeyFailure = L"注册活动窗口截图热键失败！",
    .rectangleHotKeyFailure = L"注册区域截图热键失败！",
    .lastRegionHotKeyFailure = L"注册重复上次区域热键失败！",
    .printScreenNoticeCaption = L"提示",
    .printScreenNoticeText =
        L"Windows 正在用 PrintScreen 键打开它自己的屏幕截图，所以 Quirtle 暂时无法使用这个键。\r\n"
        L"\r\n"
        L"关闭的位置：设置 → 辅助功能 → 键盘 → “使用 Print Screen 键打开屏幕截图”。\r\n"
        L"\r\n"
        L"这个键一空出来，Quirtle 就会自动使用它，无需重新启动。\r\n"
        L"\r\n"
        L"现在打开这个设置页面吗？",
    .printScreenHolderText =
        L"{program} 正在运行，PrintScreen 键可能被它用来做自己的截图，所以 Quirtle 暂时无法使用"
        L"这个键。\r\n"
        L"\r\n"
        L"请查看：{setting}。它打开时请关掉；它已经关着时，占用这个键的是另一个程序。\r\n"
        L"\r\n"
        L"这个键一空出来，Quirtle 就会自动使用它，无需重新启动。",
    .oneDriveScreenshotSetting =
        L"OneDrive 设置 → 同步和备份 → “将我捕获的屏幕截图保存到 OneDrive”",
    .dropboxScreenshotSetting = L"Dropbox 首选项 → 备份 → “使用 Dropbox 分享屏幕截图”",

    .savedNoticeTitle = L"截图已保存",
    .savedNoticeFolder = L"位于：",
    .savedNoticeCopied = L"也已复制到剪贴板。",
    .savedFolderGone = L"截图所在的文件夹已不存在：\r\n",

    .clipboardBusy = L"图片已保存，但未能复制到剪贴板：另一个程序正在使用剪贴板。\r\n",
    .clipboardNoMemory = L"图片已保存，但未能复制到剪贴板：内存不足。\r\n",

    .kindFullScreen = L"全屏",
    .kindWindow = L"窗口",
    .kindRegion = L"区域",
    .fileNameBadToken =
        L"设置文件 [Save] FileName 中的“{token}”无法识别，图片按默认名称（Quirtle_日期_时间）保存。",
    .fileNameTooLong =
        L"按设置文件 [Save] FileName 得到的文件路径太长，图片按默认名称（Quirtle_日期_时间）保存。",

    .dialogCaption = L"设置",
    .buttonOk = L"确定(&O)",
    .buttonCancel = L"取消(&C)",
    .hotKeyGroup = L"快捷键",
    .checkDefault = L"使用默认快捷键",
    .checkDefaultHint = L"限[全屏截图]和[活动窗口截图]",
    .labelFull = L"全屏截图：",
    .labelActive = L"活动窗口：",
    .labelRect = L"区域截图：",
    .saveGroup = L"保存选项",
    .labelSavePath = L"保存位置：",
    .labelPicFormat = L"图片格式：",
    .labelNameFormat = L"名称规则：",
    .picFormats = {L"JPG文件(*.jpg)", L"BMP文件(*.bmp)", L"PNG文件(*.png)"},
    .nameFormats = {L"日期+时间"},
    .browseTitle = L"选择路径",
    .unstorableBrowsedFolder =
        L"所选文件夹的路径含有系统代码页无法表示的字符，无法保存到设置文件"
        L"中，请选择其他文件夹：\r\n",
    .unstorableSavePath =
        L"保存位置含有系统代码页无法表示的字符，无法保存到设置文件中，设置未保存：\r\n",
};

}  // namespace

const UiTexts& ChineseTexts() {
    return kChinese;
}

}  // namespace quirtle
