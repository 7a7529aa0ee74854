#pragma once
// What the notice after a saved picture and the tray icon's tooltip say about it.
#include <cstddef>
#include <string>
#include <string_view>

#include "language/ui_texts.h"

namespace quirtle {

struct SaveNoticeText {
    std::wstring title;
    std::wstring text;
};

// path: the picture's full path. The text names the file first; the folder follows only when the
// whole text still fits in textLimit characters (the shell cuts longer texts), and the line about
// the clipboard copy, when one was made, always does.
SaveNoticeText ComposeSaveNotice(const UiTexts& texts, std::wstring_view path, bool copied,
                                 size_t textLimit);

// The tray icon's tooltip once a picture is saved: the usual one and, on a line of its own, the
// picture's file name, cut to hintLimit characters.
std::wstring TrayHintWithPicture(const UiTexts& texts, std::wstring_view path, size_t hintLimit);

// The folder part of a full path, without its last backslash ("C:\" keeps it).
std::wstring_view FolderOf(std::wstring_view path);
std::wstring_view FileNameOf(std::wstring_view path);

}  // namespace quirtle
