#pragma once
// Programs known to take PrintScreen combinations for screenshots of their own. Windows does not
// tell who holds a hotkey, so a refused PrintScreen while one of these runs is most likely its
// doing; the user is told where that program's own setting is. Nothing here reads or changes
// another program's settings.
#include <span>
#include <string>
#include <vector>

#include "language/ui_texts.h"

namespace quirtle {

struct PrintScreenHolder {
    const wchar_t* imageName;          // the running program's executable file name
    const wchar_t* program;            // the name users know it by
    const wchar_t* UiTexts::*setting;  // where its screenshot setting is, in each language
};

std::span<const PrintScreenHolder> KnownPrintScreenHolders();

// The first known holder (in the table's order) among the running programs' image names,
// compared without regard to case; nothing when none of them runs.
const PrintScreenHolder* FindPrintScreenHolder(const std::vector<std::wstring>& runningImages);

// The explanation that names the holder and its setting.
std::wstring PrintScreenHolderNotice(const UiTexts& texts, const PrintScreenHolder& holder);

}  // namespace quirtle
