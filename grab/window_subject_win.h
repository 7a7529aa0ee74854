#pragma once
// The window a picture is of, read for the picture's name: its title and its program.
#include <windows.h>

#include "save/picture_subject.h"

namespace quirtle {

// The window's title and program, read now, with the kind of capture. No window gives empty
// texts. The title is read without a message to the window, so a hung program holds no capture.
PictureSubject WindowSubject(HWND window, const wchar_t* kind);

// The kind alone: a picture of no window.
PictureSubject NoWindowSubject(const wchar_t* kind);

}  // namespace quirtle
