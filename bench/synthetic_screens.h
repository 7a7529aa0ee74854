#pragma once
// Screens drawn in code for the PNG size and speed measurements: the kinds of picture that real
// screenshots hold besides text pages and photos: flat areas with fine 1-4 pixel patterns,
// gradients, smooth gradients with blocks (up to 8K), dialogs and toolbars, small regions, and a
// desktop at 16 bits per pixel. Every picture is the same on every run and machine (no randomness
// other than a seeded generator).
#include <string>
#include <vector>

#include "pixels/pixel_view.h"

namespace quirtle::bench {

struct SyntheticScreen {
    std::string name;    // its kind and size, e.g. "patterns_1280x800"
    std::string kind;    // "patterns", "dialog", "toolbar", "gradients", "gradient_blocks",
                         // "region", "desktop16"
    PixelBuffer pixels;  // bottom-up rows, 32 bits per pixel (16 for the "desktop16" kind)
};

// Every synthetic screen, in a fixed order.
std::vector<SyntheticScreen> SyntheticScreens();

}  // namespace quirtle::bench
