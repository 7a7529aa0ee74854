#pragma once
// Owners of what the shell hands out.
#include <windows.h>

#include <objbase.h>
#include <shtypes.h>

#include "system/owners_win.h"

namespace quirtle {

// An item list the shell allocated for the caller (a folder picker's choice, say).
struct ItemListTraits {
    static PIDLIST_ABSOLUTE Invalid() { return nullptr; }
    static void Close(PIDLIST_ABSOLUTE items) { CoTaskMemFree(items); }
};
using unique_item_list = UniqueOwner<PIDLIST_ABSOLUTE, ItemListTraits>;

}  // namespace quirtle
