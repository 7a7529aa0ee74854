#pragma once
// What a picture shows, for its name: the window it is of and the kind of capture.
#include <string>

namespace quirtle {

// Texts in the system's ANSI code page, characters it cannot hold already replaced; empty when
// the picture is of no window.
struct PictureSubject {
    std::string title;    // the window's title
    std::string program;  // its program's file name without the folder and extension
    std::string kind;     // full screen, window or region, as the interface calls it
};

}  // namespace quirtle
