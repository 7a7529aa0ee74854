#include "gui/popup_menu_win.h"

namespace quirtle {

namespace {
constexpr UINT kFirstCommand = 1;  // TrackPopupMenu returns 0 when nothing was chosen
}

TPopupMenu::TPopupMenu(std::vector<TMenuItem> items)
    : items_(std::move(items)), menu_(CreatePopupMenu()) {
    for (size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].Caption == L"-") {
            AppendMenuW(menu_.get(), MF_SEPARATOR, 0, nullptr);
        } else {
            AppendMenuW(menu_.get(), MF_STRING, kFirstCommand + i, items_[i].Caption.c_str());
        }
    }
}

void TPopupMenu::Popup(HWND owner, int x, int y) {
    const UINT chosen = static_cast<UINT>(
        TrackPopupMenu(menu_.get(), TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD,
                       x, y, 0, owner, nullptr));
    if (chosen >= kFirstCommand && chosen < kFirstCommand + items_.size()) {
        const auto& handler = items_[chosen - kFirstCommand].OnClick;
        if (handler)
            handler();
    }
}

}  // namespace quirtle
