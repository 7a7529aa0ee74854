#include "bench/synthetic_screens.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace quirtle::bench {

namespace {

struct Colour {
    uint8_t r, g, b;
};

Colour Mix(Colour a, Colour b, int num, int den) {
    auto mix = [&](uint8_t x, uint8_t y) {
        return static_cast<uint8_t>((x * (den - num) + y * num + den / 2) / den);
    };
    return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b)};
}

// A fixed linear congruential generator: the same pictures everywhere.
class Seeded {
  public:
    explicit Seeded(uint32_t seed) : state_(seed) {}
    uint32_t Next() {
        state_ = state_ * 1664525u + 1013904223u;
        return state_ >> 8;
    }
    int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }

  private:
    uint32_t state_;
};

// Top-down RGB canvas with the few drawing operations a desktop is made of.
class Canvas {
  public:
    Canvas(int width, int height) : width_(width), height_(height), rgb_(size_t(width) * height) {}
    int Width() const { return width_; }
    int Height() const { return height_; }

    void Set(int x, int y, Colour c) {
        if (x >= 0 && y >= 0 && x < width_ && y < height_) {
            rgb_[size_t(y) * width_ + x] = c;
        }
    }
    Colour Get(int x, int y) const { return rgb_[size_t(y) * width_ + x]; }

    void Fill(int x, int y, int w, int h, Colour c) {
        for (int j = std::max(y, 0); j < std::min(y + h, height_); ++j) {
            for (int i = std::max(x, 0); i < std::min(x + w, width_); ++i) {
                rgb_[size_t(j) * width_ + i] = c;
            }
        }
    }
    void Frame(int x, int y, int w, int h, Colour light, Colour dark) {
        Fill(x, y, w, 1, light);
        Fill(x, y, 1, h, light);
        Fill(x, y + h - 1, w, 1, dark);
        Fill(x + w - 1, y, 1, h, dark);
    }
    // Fine patterns: kind 0 checkerboard of 1 pixel, 1 vertical stripes of 2, 2 horizontal
    // stripes of 3, 3 a grid every 4 pixels, 4 a 4x4 ordered dither of the two colours at 7/16,
    // 5 diagonal hatching every 4 pixels.
    void Pattern(int x, int y, int w, int h, int kind, Colour a, Colour b) {
        static const int bayer[4][4] = {
            {0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
        for (int j = 0; j < h; ++j) {
            for (int i = 0; i < w; ++i) {
                const int px = x + i, py = y + j;
                bool on = false;
                switch (kind) {
                    case 0:
                        on = ((px + py) & 1) != 0;
                        break;
                    case 1:
                        on = ((px >> 1) & 1) != 0;
                        break;
                    case 2:
                        on = (py / 3) % 2 != 0;
                        break;
                    case 3:
                        on = px % 4 == 0 || py % 4 == 0;
                        break;
                    case 4:
                        on = bayer[py & 3][px & 3] < 7;
                        break;
                    default:
                        on = (px + py) % 4 == 0;
                        break;
                }
                Set(px, py, on ? b : a);
            }
        }
    }
    void Gradient(int x, int y, int w, int h, Colour from, Colour to, bool horizontal) {
        const int steps = std::max(horizontal ? w - 1 : h - 1, 1);
        for (int j = 0; j < h; ++j) {
            for (int i = 0; i < w; ++i) {
                Set(x + i, y + j, Mix(from, to, horizontal ? i : j, steps));
            }
        }
    }
    // Lines of made-up words: glyphs of 5x8 dots in cells of 6x12, with a grey edge level as
    // smoothed text has. The glyph set is fixed, so words repeat as in real text.
    void Text(int x, int y, int w, int h, Colour ink, Colour paper, uint32_t seed) {
        Seeded random(seed);
        for (int line = y + 2; line + 12 <= y + h; line += 14) {
            int pen = x + 4;
            const int lineEnd = x + w - 4 - random.Below(std::max(w / 3, 1));
            while (pen + 6 <= lineEnd) {
                const int letters = 2 + random.Below(8);
                for (int l = 0; l < letters && pen + 6 <= lineEnd; ++l, pen += 6) {
                    DrawGlyph(pen, line, random.Below(40), ink, paper);
                }
                pen += 6;
            }
        }
    }
    void Icon(int x, int y, int which, Colour face) {
        static const Colour palette[] = {{0, 120, 215}, {232, 17, 35}, {16, 124, 16},
                                         {255, 185, 0}, {92, 45, 145}, {0, 0, 0}};
        Seeded random(uint32_t(which) * 7919u + 11u);
        for (int j = 0; j < 16; ++j) {
            for (int i = 0; i < 8; ++i) {  // mirrored, as icons mostly are
                const int r = random.Below(10);
                const Colour c = r < 4 ? face : palette[(which + r) % 6];
                Set(x + i, y + j, c);
                Set(x + 15 - i, y + j, c);
            }
        }
    }

    PixelBuffer ToCapture(int bits) const {
        PixelBuffer out(width_, height_, bits, /*bottomUp=*/true);
        for (int y = 0; y < height_; ++y) {
            uint8_t* row = out.bytes.data() + size_t(height_ - 1 - y) * size_t(out.view.stride);
            for (int x = 0; x < width_; ++x) {
                const Colour c = Get(x, y);
                if (bits == 32) {
                    row[4 * x] = c.b;
                    row[4 * x + 1] = c.g;
                    row[4 * x + 2] = c.r;
                    row[4 * x + 3] = 0;
                } else {  // 5-5-5, as a 16-bit display keeps it
                    const unsigned v =
                        unsigned(c.r >> 3) << 10 | unsigned(c.g >> 3) << 5 | unsigned(c.b >> 3);
                    row[2 * x] = static_cast<uint8_t>(v);
                    row[2 * x + 1] = static_cast<uint8_t>(v >> 8);
                }
            }
        }
        return out;
    }

    Canvas Crop(int x, int y, int w, int h) const {
        Canvas part(w, h);
        for (int j = 0; j < h; ++j) {
            for (int i = 0; i < w; ++i) {
                part.rgb_[size_t(j) * w + i] = Get(x + i, y + j);
            }
        }
        return part;
    }

  private:
    void DrawGlyph(int x, int y, int which, Colour ink, Colour paper) {
        Seeded shape(uint32_t(which) * 2654435761u + 1u);
        const Colour edge = Mix(paper, ink, 1, 2);
        for (int j = 0; j < 8; ++j) {
            for (int i = 0; i < 5; ++i) {
                const int r = shape.Below(8);
                Set(x + i, y + 2 + j, r < 3 ? ink : r < 4 ? edge : paper);
            }
        }
    }

    int width_, height_;
    std::vector<Colour> rgb_;
};

constexpr Colour kWhite{255, 255, 255}, kBlack{0, 0, 0}, kFace{240, 240, 240},
    kShadow{160, 160, 160}, kDesktop{0, 99, 177}, kInk{30, 30, 30}, kBlue{0, 120, 215};

void Window(Canvas& c, int x, int y, int w, int h, Colour titleFrom, Colour titleTo) {
    c.Fill(x, y, w, h, kFace);
    c.Frame(x, y, w, h, kWhite, kShadow);
    c.Gradient(x + 1, y + 1, w - 2, 22, titleFrom, titleTo, true);
    for (int b = 0; b < 3; ++b) {  // caption buttons
        c.Fill(x + w - 24 - 22 * b, y + 4, 18, 16, kFace);
        c.Frame(x + w - 24 - 22 * b, y + 4, 18, 16, kWhite, kShadow);
    }
}

// A flat desktop with a window whose panels show fine patterns, and text beside them.
Canvas PatternsScreen(int width, int height) {
    Canvas c(width, height);
    c.Fill(0, 0, width, height, kDesktop);
    const int wx = width / 6, wy = height / 7, ww = width * 2 / 3, wh = height * 2 / 3;
    Window(c, wx, wy, ww, wh, kBlue, {153, 217, 234});
    const Colour pairs[][2] = {{kWhite, {192, 192, 192}},          {kFace, kBlue},
                               {{255, 255, 225}, {200, 180, 120}}, {kWhite, kBlack},
                               {{0, 99, 177}, {0, 80, 150}},       {kFace, kShadow}};
    const int cols = 3, rows = 2, pad = 8;
    const int pw = (ww - pad * (cols + 1)) / cols, ph = (wh - 30 - pad * (rows + 1)) / rows;
    for (int k = 0; k < 6; ++k) {
        const int px = wx + pad + (k % cols) * (pw + pad),
                  py = wy + 30 + pad + (k / cols) * (ph + pad);
        c.Pattern(px, py, pw, ph * 2 / 3, k, pairs[k][0], pairs[k][1]);
        c.Fill(px, py + ph * 2 / 3, pw, ph - ph * 2 / 3, kWhite);
        c.Text(px, py + ph * 2 / 3, pw, ph - ph * 2 / 3, kInk, kWhite, 100u + k);
    }
    // A striped task bar.
    c.Pattern(0, height - 30, width, 30, 2, {32, 32, 32}, {44, 44, 44});
    for (int i = 0; i < 8; ++i) {
        c.Icon(8 + 40 * i, height - 23, i, {32, 32, 32});
    }
    return c;
}

// A settings dialog: group boxes, labels, edit fields, check boxes and buttons over a desktop.
void Dialog(Canvas& c, int x, int y, int w, int h) {
    Window(c, x, y, w, h, kWhite, kWhite);
    c.Text(x + 8, y + 2, 160, 18, kInk, kWhite, 7);
    for (int g = 0; g < 3; ++g) {
        const int gy = y + 36 + g * ((h - 90) / 3), gh = (h - 90) / 3 - 8;
        c.Frame(x + 10, gy, w - 20, gh, kShadow, kWhite);
        for (int row = 0; row * 26 + 18 < gh; ++row) {
            const int ry = gy + 12 + row * 26;
            c.Text(x + 20, ry, 140, 16, kInk, kFace, uint32_t(g * 31 + row));
            if ((row + g) % 2 == 0) {
                c.Fill(x + 170, ry, w - 200, 20, kWhite);
                c.Frame(x + 170, ry, w - 200, 20, {122, 122, 122}, {122, 122, 122});
                c.Text(x + 172, ry + 2, (w - 200) / 2, 16, kInk, kWhite, uint32_t(500 + row));
            } else {
                c.Fill(x + 170, ry + 3, 13, 13, kWhite);
                c.Frame(x + 170, ry + 3, 13, 13, {51, 51, 51}, {51, 51, 51});
                if (row % 3 == 1) {
                    c.Pattern(x + 173, ry + 6, 7, 7, 0, kWhite, kInk);
                }
            }
        }
    }
    for (int b = 0; b < 3; ++b) {
        const int bx = x + w - 90 * (b + 1), by = y + h - 40;
        c.Fill(bx, by, 80, 26, {225, 225, 225});
        c.Frame(bx, by, 80, 26, {173, 173, 173}, {173, 173, 173});
        c.Text(bx + 18, by + 5, 50, 16, kInk, {225, 225, 225}, uint32_t(900 + b));
    }
    // The focused button's dotted rectangle.
    c.Pattern(x + w - 87, y + h - 37, 74, 1, 0, {225, 225, 225}, kInk);
}

// An editor with a menu, toolbars of icons, a tree, a text area and a gradient status bar.
Canvas ToolbarScreen(int width, int height) {
    Canvas c(width, height);
    c.Fill(0, 0, width, height, kFace);
    c.Gradient(0, 0, width, 30, {0, 84, 153}, {0, 120, 215}, true);
    c.Text(8, 0, 300, 28, kWhite, {0, 100, 180}, 1);
    c.Text(0, 30, width / 2, 22, kInk, kFace, 2);  // menu
    for (int bar = 0; bar < 2; ++bar) {
        const int by = 54 + bar * 28;
        c.Fill(0, by, width, 26, {230, 230, 230});
        c.Frame(0, by, width, 26, kWhite, kShadow);
        for (int i = 0; i * 24 + 30 < width * 2 / 3; ++i) {
            if (i % 7 == 6) {
                c.Pattern(6 + i * 24 + 10, by + 3, 2, 20, 0, {230, 230, 230},
                          kShadow);  // separator
            } else {
                c.Icon(6 + i * 24, by + 5, (i * 5 + bar) % 23, {230, 230, 230});
            }
        }
    }
    const int top = 110, tree = width / 5;
    c.Fill(0, top, tree, height - top - 24, kWhite);
    c.Text(0, top, tree, height - top - 24, kInk, kWhite, 3);
    c.Pattern(tree, top, 4, height - top - 24, 4, kFace, kShadow);  // splitter grip
    c.Fill(tree + 4, top, width - tree - 4, height - top - 24, kWhite);
    c.Fill(tree + 4, top, 48, height - top - 24, {245, 245, 245});  // line numbers
    c.Text(tree + 4, top, 44, height - top - 24, {43, 145, 175}, {245, 245, 245}, 4);
    c.Text(tree + 56, top, (width - tree) * 3 / 4, height - top - 24, kInk, kWhite, 5);
    c.Gradient(0, height - 24, width, 24, {0, 122, 204}, {104, 33, 122}, true);
    return c;
}

// Gradients: a desktop wallpaper shading over its whole height and windows with shaded titles.
Canvas GradientsScreen(int width, int height) {
    Canvas c(width, height);
    c.Gradient(0, 0, width, height, {10, 30, 80}, {120, 170, 230}, false);
    c.Gradient(width / 2, 0, width / 2, height / 3, {250, 200, 120}, {120, 60, 140}, true);
    Window(c, width / 10, height / 8, width / 3, height / 2, {0, 84, 153}, {180, 220, 250});
    c.Text(width / 10 + 4, height / 8 + 30, width / 3 - 8, height / 2 - 40, kInk, kFace, 9);
    Window(c, width / 2, height / 3, width / 3, height / 2, {128, 0, 0}, {250, 200, 200});
    c.Gradient(width / 2 + 10, height / 3 + 40, width / 3 - 20, 40, kWhite, kShadow, false);
    c.Gradient(width / 2 + 10, height / 3 + 100, width / 3 - 20, height / 2 - 120, kBlue,
               {255, 255, 255}, true);
    return c;
}

// A smooth gradient over the whole screen (red across, green down, blue along the diagonal, a
// step every few pixels) with flat 32x32 blocks on every other cell of a grid, as tiles over a
// shaded wallpaper: long runs of tiny differences broken into pieces that repeat.
Canvas GradientBlocksScreen(int width, int height) {
    static const Colour blocks[] = {
        {200, 40, 40}, {40, 160, 60}, {30, 60, 200}, {230, 200, 40}, {240, 240, 240}};
    Canvas c(width, height);
    const int across = std::max(width - 1, 1), down = std::max(height - 1, 1);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int bx = x / 32, by = y / 32;
            if ((bx + by) % 2 == 0) {
                c.Set(x, y, blocks[(bx * 7 + by * 3) % 5]);
            } else {
                c.Set(x, y,
                      {static_cast<uint8_t>(x * 255 / across), static_cast<uint8_t>(y * 255 / down),
                       static_cast<uint8_t>((x + y) * 255 / (across + down))});
            }
        }
    }
    return c;
}

}  // namespace

std::vector<SyntheticScreen> SyntheticScreens() {
    std::vector<SyntheticScreen> screens;
    auto add = [&](std::string name, std::string kind, const Canvas& canvas, int bits = 32) {
        screens.push_back({std::move(name), std::move(kind), canvas.ToCapture(bits)});
    };
    const Canvas patterns = PatternsScreen(1280, 800);
    add("patterns_1280x800", "patterns", patterns);
    add("patterns_1920x1080", "patterns", PatternsScreen(1920, 1080));

    Canvas dialog = patterns;
    Dialog(dialog, 390, 150, 500, 460);
    add("dialog_1280x800", "dialog", dialog);

    const Canvas toolbar = ToolbarScreen(1920, 1080);
    add("toolbar_1920x1080", "toolbar", toolbar);
    add("gradients_1920x1080", "gradients", GradientsScreen(1920, 1080));

    add("region_16x16", "region", patterns.Crop(260, 180, 16, 16));
    add("region_64x48", "region", toolbar.Crop(40, 50, 64, 48));
    add("region_200x100", "region", patterns.Crop(400, 200, 200, 100));
    add("region_400x300", "region", dialog.Crop(400, 160, 400, 300));

    const Canvas gradientBlocks = GradientBlocksScreen(1920, 1080);
    add("gradient_blocks_1920x1080", "gradient_blocks", gradientBlocks);
    add("gradient_blocks_200x100", "gradient_blocks", gradientBlocks.Crop(735, 840, 200, 100));
    add("gradient_blocks_7680x4320", "gradient_blocks", GradientBlocksScreen(7680, 4320));

    Canvas desktop16 = ToolbarScreen(1280, 800);
    Dialog(desktop16, 300, 120, 460, 420);
    add("desktop16_1280x800", "desktop16", desktop16, 16);
    return screens;
}

}  // namespace quirtle::bench
