#pragma once
// A popup menu of captioned items; an item's OnClick runs after the menu has closed.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "system/owners_win.h"

namespace quirtle {

struct TMenuItem {
    std::wstring Caption;           // "-" makes a separator
    std::function<void()> OnClick;  // empty: choosing the item only closes the menu
};

class TPopupMenu {
  public:
    explicit TPopupMenu(std::vector<TMenuItem> items);
    // Shows the menu at a screen point for the owner window and runs the chosen item's handler.
    void Popup(HWND owner, int x, int y);
    const std::vector<TMenuItem>& Items() const { return items_; }

  private:
    std::vector<TMenuItem> items_;
    unique_hmenu menu_;
};

}  // namespace quirtle
