/*
 * Checks TBitmap by painting pictures whose pixels are known, applying one operation and comparing
 * the result with an expectation computed pixel by pixel. The pictures come from PatternPicture or
 * PatternDc, and ReadPixels fetches the actual pixels through GetDIBits, so a mistake in TBitmap's
 * own accessors cannot hide itself. Several tests repeat their cases at the display's depth and at
 * 24 bits, because TBitmap works in both and has to keep or change the depth as each operation
 * demands. Others copy a picture first and check that a change to one holder of shared pixels does
 * not reach the rest. The last tests ask for pictures too large to have and compare the error
 * text.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <functional>
#include <string>
#include <vector>

#include "pixels/bitmap_win.h"
#include "system/exception.h"
#include "text/ansi_exact_win.h"
#include "text/wide_text_win.h"
#include "tests/pixels/bitmap_fixtures_win.h"

namespace quirtle {
namespace {

using namespace fixture;

// Multiplies bits per plane by the number of planes, since the depth is the product of the two: 32
// bits on 1 plane gives 32.
int DisplayBitsPerPixel() {
    WindowDc screen(nullptr);
    return GetDeviceCaps(screen.get(), BITSPIXEL) * GetDeviceCaps(screen.get(), PLANES);
}

// The test session's display has depth 24, which Windows keeps as 32 bits per pixel.
constexpr int kSessionBitsPerPixel = 32;

TEST(TBitmap, NewPictureIsWhiteAtTheDisplaysDepth) {
    // An assertion, not an expectation: on a display of another depth the test ends here with a
    // plain reason instead of a string of pixel mismatches.
    ASSERT_EQ(DisplayBitsPerPixel(), kSessionBitsPerPixel);
    // Besides the single pixel and an odd size, the long thin pair 200x3 and 3x200 would show
    // width and height being swapped.
    const std::pair<int32_t, int32_t> sizes[] = {{1, 1}, {13, 7}, {200, 3}, {3, 200}};
    for (const auto& [width, height] : sizes) {
        TBitmap picture;
        picture.SetSize(width, height);
        EXPECT_EQ(picture.Width(), width);
        EXPECT_EQ(picture.Height(), height);
        EXPECT_FALSE(picture.Empty());
        EXPECT_FALSE(picture.Is24Bit());
        EXPECT_EQ(picture.BitsPerPixel(), DisplayBitsPerPixel());
        EXPECT_TRUE(
            SamePixels(ReadPixels(picture), Filled(width, height, [](int, int) { return kWhite; })))
            << width << "x" << height;
    }
}

TEST(TBitmap, SizingAgainGivesANewWhitePicture) {
    // Starting from a 24-bit picture matters because SetSize must return to the display's depth,
    // not carry over the depth of the picture it replaces.
    for (const bool was24Bit : {false, true}) {
        TBitmap picture = PatternPicture(9, 5, Gradient);
        if (was24Bit)
            picture.ConvertTo24Bit();
        // 11x4 is wider but lower than the old 9x5, and Gradient never yields white, so a pixel
        // left over from the old picture would fail the comparison.
        picture.SetSize(11, 4);
        EXPECT_EQ(picture.BitsPerPixel(), DisplayBitsPerPixel()) << "was 24-bit " << was24Bit;
        EXPECT_TRUE(SamePixels(ReadPixels(picture), Filled(11, 4, [](int, int) { return kWhite; })))
            << "was 24-bit " << was24Bit;
    }
}

TEST(TBitmap, CopyFromDcTakesTheSourceRectangleToTheDestinationPoint) {
    struct Case {
        RECT source;
        POINT destination;
        int32_t width, height;  // of the picture
    };
    const Case cases[] = {
        {{7, 5, 27, 15}, {0, 0}, 20, 10},  // same size as the rectangle, offset in the source
        {{0, 0, 5, 3}, {0, 0}, 20, 10},    // smaller than the picture: the rest stays white
        {{3, 4, 9, 7}, {11, 6}, 20, 10},   // inside the picture: white around it
        {{3, 4, 9, 7}, {17, 8}, 20, 10},   // reaching past the picture's corner: cut there
    };
    // At 40x30 the source holds all the rectangles used below, so whatever stays white in a result
    // comes from the destination side, not from reading past the source.
    const PatternDc screen(40, 30, Gradient);
    for (const Case& c : cases) {
        TBitmap picture;
        picture.SetSize(c.width, c.height);
        picture.CopyFromDc(screen.get(), c.source, c.destination);
        // RECT's right and bottom are exclusive, so the plain difference is the size: {3, 4, 9, 7}
        // is 6 wide and 3 high.
        const LONG w = c.source.right - c.source.left, h = c.source.bottom - c.source.top;
        const LONG dx = c.destination.x, dy = c.destination.y;
        EXPECT_TRUE(SamePixels(ReadPixels(picture),
                               Filled(c.width, c.height,
                                      [&](int x, int y) {
                                          // Maps a picture pixel back to the source. With {3, 4,
                                          // 9, 7} copied to (17, 8), pixel (17, 8) must equal
                                          // Gradient(3, 4). The rectangle would reach x = 22 and y
                                          // = 10, but the picture ends at 19 and 9, so only 3x2
                                          // pixels of it are compared.
                                          return x >= dx && x < dx + w && y >= dy && y < dy + h
                                                     ? Gradient(x - dx + c.source.left,
                                                                y - dy + c.source.top)
                                                     : kWhite;
                                      })))
            << c.source.left << "," << c.source.top << " to " << dx << "," << dy;
    }
    // A picture made from the rectangle is its size and holds exactly its pixels.
    const TBitmap made = TBitmap::FromDc(screen.get(), RECT{7, 5, 27, 15});
    EXPECT_EQ(made.Width(), 20);
    EXPECT_EQ(made.Height(), 10);
    EXPECT_TRUE(SamePixels(ReadPixels(made),
                           Filled(20, 10, [](int x, int y) { return Gradient(x + 7, y + 5); })));
    // A rectangle of zero width gives an empty picture and not an exception.
    EXPECT_TRUE(TBitmap::FromDc(screen.get(), RECT{5, 5, 5, 9}).Empty());
}

TEST(TBitmap, EmptyPictureHasNoPixels) {
    // One side of zero or less is enough to make a picture empty, so 5x0 and 4x-1 must behave just
    // like one that was never sized.
    const std::pair<int32_t, int32_t> sizes[] = {{0, 0}, {0, 5}, {5, 0}, {-3, 4}, {4, -1}};
    std::vector<TBitmap> pictures(1);  // the first never sized
    for (const auto& [width, height] : sizes) {
        pictures.emplace_back();
        pictures.back().SetSize(width, height);
    }
    const TBitmap source = PatternPicture(8, 8, Gradient);
    for (TBitmap& picture : pictures) {
        SCOPED_TRACE(testing::Message() << picture.Width() << "x" << picture.Height());
        EXPECT_TRUE(picture.Empty());
        EXPECT_EQ(picture.Handle(), nullptr);
        EXPECT_EQ(picture.BitsPerPixel(), 0);
        // Asking for the pixels of an empty picture must succeed and give an empty buffer; callers
        // need not test Empty() first.
        const PixelBuffer pixels = picture.DeviceIndependentPixels();
        EXPECT_TRUE(pixels.view.Empty());
        EXPECT_TRUE(pixels.bytes.empty());
        // Drawing on it or converting it is harmless and leaves it without pixels.
        picture.CopyRect(0, 0, source, RECT{0, 0, 8, 8});
        picture.InvertLine(0, 0, 5, 5);
        picture.ConvertTo24Bit();
        EXPECT_EQ(picture.Handle(), nullptr);
        // ScanLine is the exception among these calls: it has to return a row pointer and there is
        // no row 0, so it throws where the drawing calls do nothing.
        EXPECT_THROW(picture.ScanLine(0), Exception);
        // Copying from it brings nothing.
        TBitmap target = PatternPicture(4, 4, Gradient);
        // The target keeps its gradient, which also shows that an empty source is not treated as a
        // white one.
        target.CopyRect(0, 0, picture, RECT{0, 0, 4, 4});
        EXPECT_TRUE(SamePixels(ReadPixels(target), Filled(4, 4, Gradient)));
    }
}

// A change made to one picture; `other` is the picture it shared its pixels with.
struct Change {
    const char* name;
    // The second parameter exists for the change that reads from the picture it shared with; the
    // others ignore it.
    std::function<void(TBitmap& changed, const TBitmap& other)> apply;
};

const int32_t kW = 37, kH = 23;  // odd width: 24-bit rows carry padding

const Change kChanges[] = {
    {"CopyRect of a white picture into it",
     [](TBitmap& changed, const TBitmap&) {
         // White cannot occur in Gradient, so the 8x8 patch is sure to differ from what it covers.
         TBitmap white;
         white.SetSize(8, 8);
         changed.CopyRect(2, 2, white, RECT{0, 0, 8, 8});
     }},
    {"CopyRect from the picture it shared with, shifted",
     [](TBitmap& changed, const TBitmap& other) {
         // Source and destination are the same bitmap when this starts. The shift by one column
         // makes the change visible, as pixel (1, 0) becomes Gradient(0, 0), and would smear the
         // pattern if the copy wrote into the pixels it was still reading.
         changed.CopyRect(1, 0, other, RECT{0, 0, kW, kH});
     }},
    {"InvertLine", [](TBitmap& changed, const TBitmap&) { changed.InvertLine(0, 5, kW, 5); }},
    {"ScanLine write",
     [](TBitmap& changed, const TBitmap&) {
         // For a device picture this call also converts to 24 bits, so six bytes are the first two
         // pixels of row 4. The other holder must keep its depth as well as its pixels.
         uint8_t* row = changed.ScanLine(4);
         for (int i = 0; i < 6; ++i)
             row[i] = 0x5A;
     }},
    {"ConvertTo24Bit, then ScanLine write",
     [](TBitmap& changed, const TBitmap&) {
         changed.ConvertTo24Bit();
         // The index is 3 * 36 + 2 = 110, the red byte of the last pixel in the bottom row. Byte
         // 111 is padding, where a change would not show. Flipping with 0xFF alters the byte
         // whatever it held.
         changed.ScanLine(kH - 1)[3 * (kW - 1) + 2] ^= 0xFF;
     }},
    {"CopyFromDc",
     [](TBitmap& changed, const TBitmap&) {
         // The DC is three columns wider than the picture so that the copy can start at column 3:
         // pixel (0, 0) becomes Gradient(3, 0). Copying from column 0 would put back the same
         // pattern and show no change.
         const PatternDc screen(kW + 3, kH, Gradient);
         changed.CopyFromDc(screen.get(), RECT{3, 0, kW + 3, kH});
     }},
    {"SetSize", [](TBitmap& changed, const TBitmap&) { changed.SetSize(kW, kH); }},
    {"ChangePiece",
     [](TBitmap& changed, const TBitmap&) {
         // Row(2)[1] is the green byte of the first pixel in the piece's third row, which is pixel
         // (3, 5) of the picture.
         changed.ChangePiece(RECT{3, 3, 9, 8},
                             [](const PixelRowsBgr& piece) { piece.Row(2)[1] ^= 0xFF; });
     }},
};

// Runs the eight changes at both depths and on either side of the sharing, 32 combinations, since
// neither the original nor the copy may have a special role.
TEST(TBitmap, ChangingOneOfSharedPicturesLeavesTheOthers) {
    const Pixels pattern = Filled(kW, kH, Gradient);
    for (const bool start24Bit : {false, true}) {
        for (const Change& change : kChanges) {
            for (const bool changeTheCopy : {true, false}) {
                SCOPED_TRACE(testing::Message()
                             << change.name << (changeTheCopy ? " on the copy" : " on the original")
                             << (start24Bit ? ", 24-bit pictures" : ", device pictures"));
                TBitmap original = PatternPicture(kW, kH, Gradient);
                if (start24Bit)
                    original.ConvertTo24Bit();
                // Noted before the change so that the untouched picture's depth can be compared
                // afterwards; some changes convert their picture to 24 bits.
                const int bits = original.BitsPerPixel();
                TBitmap copy = original;
                // With a third holder the change has to detach only the changed picture. The
                // remaining two must go on sharing, which a pair alone could not show.
                const TBitmap bystander = copy;  // a copy of the copy
                ASSERT_TRUE(copy.SharesPixelsWith(original));
                ASSERT_TRUE(bystander.SharesPixelsWith(original));
                // Sharing means one GDI bitmap: until something changes, the handles are the same
                // and not merely the pixels equal.
                ASSERT_EQ(copy.Handle(), original.Handle());

                // References, not copies: another TBitmap here would be one more holder of the
                // pixels.
                TBitmap& changed = changeTheCopy ? copy : original;
                const TBitmap& kept = changeTheCopy ? original : copy;
                change.apply(changed, kept);

                EXPECT_FALSE(changed.SharesPixelsWith(kept));
                EXPECT_NE(changed.Handle(), kept.Handle());
                // Guards the test itself. A change that did nothing would leave all pictures equal
                // to the pattern, and the checks on the untouched ones would prove nothing.
                EXPECT_FALSE(SamePixels(ReadPixels(changed), pattern)) << "the change shows";
                EXPECT_TRUE(kept.SharesPixelsWith(bystander));
                EXPECT_EQ(kept.BitsPerPixel(), bits);
                EXPECT_TRUE(SamePixels(ReadPixels(kept), pattern));
                EXPECT_TRUE(SamePixels(ReadPixels(bystander), pattern));
            }
        }
    }
}

TEST(TBitmap, CopyRectCopiesOnlyTheOverlapToItsOffset) {
    // Unequal sides, so that clipping against the wrong dimension shows.
    const int32_t sourceWidth = 200, sourceHeight = 300;
    struct Case {
        const char* what;
        int32_t width, height;  // of the new destination picture
        int32_t destX, destY;
        RECT rect;
    };
    const Case cases[] = {
        // A window at (-100, 50)-(300, 250) on a 200x300 screen: 100 white columns, then screen
        // columns 0-199 of rows 50-249, then white where the screen ends.
        {"window partly left of the screen", 400, 200, 0, 0, {-100, 50, 300, 250}},
        {"past the right and bottom edges", 100, 50, 0, 0, {150, 280, 250, 330}},
        {"past the top-left corner", 60, 40, 0, 0, {-30, -20, 30, 20}},
        {"the whole source", 200, 300, 0, 0, {0, 0, 200, 300}},
        {"odd sizes at a destination offset", 51, 33, 7, 3, {10, 257, 61, 290}},
        {"larger than the source on every side", 230, 320, 0, 0, {-10, -10, 220, 310}},
        {"wholly left", 50, 50, 0, 0, {-50, 10, 0, 60}},
        {"wholly right, from the exclusive edge", 100, 100, 0, 0, {200, 0, 300, 100}},
        {"wholly below, from the exclusive edge", 50, 100, 0, 0, {0, 300, 50, 400}},
        {"wholly above and left", 400, 400, 0, 0, {-500, -500, -100, -100}},
        {"empty rectangle", 30, 30, 0, 0, {50, 50, 50, 80}},
        {"inverted rectangle", 30, 30, 0, 0, {60, 60, 40, 40}},
    };
    TBitmap deviceSource = PatternPicture(sourceWidth, sourceHeight, Gradient);
    TBitmap source24Bit = deviceSource;
    // The assignment above shares the pixels, and converting detaches this picture, so
    // deviceSource stays at the display's depth and the loop really has two kinds of source.
    source24Bit.ConvertTo24Bit();
    for (const Case& c : cases) {
        // Goes through pointers because a braced list of TBitmap values would copy both pictures.
        for (const TBitmap* source : {&deviceSource, &source24Bit}) {
            SCOPED_TRACE(testing::Message() << c.what << ", source of " << source->BitsPerPixel()
                                            << " bits per pixel");
            TBitmap destination;
            destination.SetSize(c.width, c.height);
            destination.CopyRect(c.destX, c.destY, *source, c.rect);
            const Pixels expected = Filled(c.width, c.height, [&](int32_t x, int32_t y) {
                // Finds the source pixel for a destination pixel. In the first case x = 0 gives sx
                // = -100, outside the source and so white; x = 100 gives sx = 0, x = 299 gives
                // 199, and x = 300 gives 200, white again. With the offset (7, 3) and rectangle
                // origin (10, 257), pixel (7, 3) comes from (10, 257).
                const int32_t sx = x - c.destX + c.rect.left, sy = y - c.destY + c.rect.top;
                // Written as plain comparisons so that empty and inverted rectangles need no
                // special case: no sx is both at least 60 and below 40, so the whole picture is
                // expected white.
                const bool inRect = sx >= c.rect.left && sx < c.rect.right && sy >= c.rect.top &&
                                    sy < c.rect.bottom;
                const bool inSource = sx >= 0 && sx < sourceWidth && sy >= 0 && sy < sourceHeight;
                return inRect && inSource ? Gradient(sx, sy) : kWhite;
            });
            EXPECT_TRUE(SamePixels(ReadPixels(destination), expected));
            // The destination keeps its own depth; copying from a 24-bit source must not turn it
            // into a 24-bit picture.
            EXPECT_EQ(destination.BitsPerPixel(), DisplayBitsPerPixel());
        }
    }
    EXPECT_TRUE(SamePixels(ReadPixels(deviceSource), Filled(sourceWidth, sourceHeight, Gradient)))
        << "the source is only read";
}

struct Line {
    const char* what;
    int32_t x1, y1, x2, y2;
    // The pixels expected to flip, limited to those inside the picture: WithInverted uses them as
    // indices without a bounds check.
    std::vector<std::pair<int32_t, int32_t>> covered;
};

// Lists count points from (x, y) on, one step of (dx, dy) apart. PointsAlong(9, 3, -1, 0, 7) gives
// x = 9 down to 3, leaving out the end point 2 of the line from 9 to 2.
std::vector<std::pair<int32_t, int32_t>> PointsAlong(int32_t x, int32_t y, int32_t dx, int32_t dy,
                                                     int count) {
    std::vector<std::pair<int32_t, int32_t>> points;
    for (int i = 0; i < count; ++i)
        points.emplace_back(x + i * dx, y + i * dy);
    return points;
}

// Takes the pixels by value, so the caller's pattern stays intact for the next case. A point
// listed twice would flip back to its first colour.
Pixels WithInverted(Pixels pixels, const std::vector<std::pair<int32_t, int32_t>>& points) {
    for (const auto& [x, y] : points)
        pixels.values[size_t(y) * size_t(pixels.width) + size_t(x)] ^= 0xFFFFFF;
    return pixels;
}

// The end point is left out, as GDI lines do. From x = 2 to x = 9 that means 7 pixels, 2 to 8,
// while right to left it is 9 to 3, so swapping the end points changes which pixels are covered.
TEST(TBitmap, InvertLineCoversItsStartNotItsEnd) {
    const int32_t w = 15, h = 9;
    // The expected points of the line that starts at x = -5 begin at 0, because only its visible
    // part counts. The last column runs to y = 9, one below the bottom row, so that the excluded
    // end still leaves all 9 rows covered.
    const Line lines[] = {
        {"horizontal", 2, 3, 9, 3, PointsAlong(2, 3, 1, 0, 7)},
        {"horizontal, right to left", 9, 3, 2, 3, PointsAlong(9, 3, -1, 0, 7)},
        {"vertical", 4, 1, 4, 7, PointsAlong(4, 1, 0, 1, 6)},
        {"vertical, upwards", 4, 7, 4, 1, PointsAlong(4, 7, 0, -1, 6)},
        {"diagonal", 1, 1, 6, 6, PointsAlong(1, 1, 1, 1, 5)},
        {"across the whole picture from outside", -5, 8, 20, 8, PointsAlong(0, 8, 1, 0, w)},
        {"last column", 14, 0, 14, 9, PointsAlong(14, 0, 0, 1, h)},
        {"a single point draws nothing", 3, 3, 3, 3, {}},
    };
    // Scrambled includes black, white and the primaries, so the inversion is tried on bytes of
    // 0x00 and 0xFF too.
    const Pixels pattern = Filled(w, h, Scrambled);
    for (const bool as24Bit : {false, true}) {
        for (const Line& line : lines) {
            SCOPED_TRACE(testing::Message() << line.what << (as24Bit ? ", 24-bit" : ", device"));
            TBitmap picture = PatternPicture(w, h, Scrambled);
            if (as24Bit)
                picture.ConvertTo24Bit();
            picture.InvertLine(line.x1, line.y1, line.x2, line.y2);
            EXPECT_TRUE(SamePixels(ReadPixels(picture), WithInverted(pattern, line.covered)));
            // Flipping all bits of a colour twice gives it back, so drawing the same line again
            // must erase it without any saved background.
            picture.InvertLine(line.x1, line.y1, line.x2, line.y2);
            EXPECT_TRUE(SamePixels(ReadPixels(picture), pattern)) << "drawn twice";
            // Drawing must leave the depth alone in both directions: no conversion to 24 bits and
            // none back.
            EXPECT_EQ(picture.Is24Bit(), as24Bit);
        }
    }
}

TEST(TBitmap, CrossingInvertedLinesRestoreTheCrossing) {
    const int32_t w = 15, h = 9;
    for (const bool as24Bit : {false, true}) {
        TBitmap picture = PatternPicture(w, h, Scrambled);
        if (as24Bit)
            picture.ConvertTo24Bit();
        // A crosshair as the region overlay draws it: a full row and a full column.
        picture.InvertLine(0, 4, w, 4);
        // The end points w and h lie just outside the picture, which is what makes both lines
        // reach the last pixel in spite of the excluded end.
        picture.InvertLine(6, 0, 6, h);
        const Pixels expected = Filled(w, h, [](int32_t x, int32_t y) {
            // On two bools != is an exclusive or: (0, 4) lies on one line and is inverted, while
            // the crossing (6, 4) lies on both and is flipped back to its own colour.
            const bool once = (y == 4) != (x == 6);
            return once ? Inverted(Scrambled(x, y)) : Scrambled(x, y);
        });
        EXPECT_TRUE(SamePixels(ReadPixels(picture), expected)) << (as24Bit ? "24-bit" : "device");
    }
}

TEST(TBitmap, ConvertTo24BitKeepsEveryColour) {
    const int32_t w = 37, h = 23;  // 111 bytes a row, padded to 112
    TBitmap picture = PatternPicture(w, h, Scrambled);
    // Makes sure a real conversion takes place; on a 24-bit picture ConvertTo24Bit would have
    // nothing to do.
    ASSERT_EQ(picture.BitsPerPixel(), kSessionBitsPerPixel);
    picture.ConvertTo24Bit();
    EXPECT_TRUE(picture.Is24Bit());
    EXPECT_EQ(picture.BitsPerPixel(), 24);
    EXPECT_EQ(picture.Width(), w);
    EXPECT_EQ(picture.Height(), h);
    const Pixels expected = Filled(w, h, Scrambled);
    EXPECT_TRUE(SamePixels(ReadPixels(picture), expected));

    // Rows through ScanLine, from the top, blue-green-red.
    const Pixels scanned = Filled(w, h, [&](int32_t x, int32_t y) {
        // Each pixel takes three bytes, and only w of them are read per row, so the padding byte
        // at index 111 is never compared.
        const uint8_t* p = picture.ScanLine(y) + 3 * x;
        return Colour(p[2]) << 16 | Colour(p[1]) << 8 | p[0];
    });
    EXPECT_TRUE(SamePixels(scanned, expected)) << "ScanLine";

    // The device-independent copy: bottom-up 24-bit rows padded to 4 bytes.
    const PixelBuffer dib = picture.DeviceIndependentPixels();
    EXPECT_EQ(dib.view.bitsPerPixel, 24);
    EXPECT_EQ(dib.view.width, w);
    EXPECT_EQ(dib.view.height, h);
    EXPECT_EQ(dib.view.stride, 112);
    EXPECT_TRUE(dib.view.bottomUp);
    // Stops here if the size is not 112 * 23 = 2576, because the comparison below indexes the
    // bytes directly and would read past a shorter buffer.
    ASSERT_EQ(dib.bytes.size(), size_t(112 * h));
    EXPECT_TRUE(SamePixels(Filled(w, h,
                                  [&](int32_t x, int32_t y) {
                                      // Turns a row counted from the top into its place in
                                      // bottom-up memory: y = 0 lies at 22 * 112 = 2464 and y = 22
                                      // at 0.
                                      const uint8_t* p =
                                          dib.bytes.data() + (h - 1 - y) * 112 + 3 * x;
                                      return Colour(p[2]) << 16 | Colour(p[1]) << 8 | p[0];
                                  }),
                           expected))
        << "DeviceIndependentPixels";

    // An unchanged handle shows that the second call neither rebuilt the bitmap nor made pointers
    // into its rows stale.
    const HBITMAP handle = picture.Handle();
    picture.ConvertTo24Bit();
    EXPECT_EQ(picture.Handle(), handle) << "a 24-bit picture is kept as it is";
}

// The new picture starts at the display's depth, and the first ScanLine call turns it into a
// 24-bit one. The row left unwritten shows that the existing white survives that step.
TEST(TBitmap, ScanLineWritesRowsFromTheTopInBlueGreenRed) {
    const int32_t w = 7, h = 5;
    TBitmap picture;
    picture.SetSize(w, h);
    for (int32_t y = 0; y < h - 1; ++y) {  // the bottom row keeps its white
        uint8_t* row = picture.ScanLine(y);
        for (int32_t x = 0; x < w; ++x) {
            const Colour c = Scrambled(x, y);
            // The narrowing cast keeps the low byte, so 0x123456 is stored as 0x56, 0x34, 0x12.
            row[3 * x] = uint8_t(c);
            row[3 * x + 1] = uint8_t(c >> 8);
            row[3 * x + 2] = uint8_t(c >> 16);
        }
    }
    EXPECT_EQ(picture.BitsPerPixel(), 24);
    EXPECT_TRUE(SamePixels(ReadPixels(picture), Filled(w, h, [&](int32_t x, int32_t y) {
                               return y < h - 1 ? Scrambled(x, y) : kWhite;
                           })));
    // Valid rows are 0 to h - 1; the nearest row on either side throws instead of giving a pointer
    // outside the bitmap.
    EXPECT_THROW(picture.ScanLine(-1), Exception);
    EXPECT_THROW(picture.ScanLine(h), Exception);
}

TEST(TBitmap, DeviceIndependentPixelsOfADevicePictureAreBottomUpBgrx) {
    const int32_t w = 13, h = 7;
    const TBitmap picture = PatternPicture(w, h, Gradient);
    ASSERT_EQ(picture.BitsPerPixel(), kSessionBitsPerPixel);
    const PixelBuffer dib = picture.DeviceIndependentPixels();
    EXPECT_EQ(dib.view.bitsPerPixel, 32);
    EXPECT_EQ(dib.view.width, w);
    EXPECT_EQ(dib.view.height, h);
    // Four bytes per pixel are already a multiple of four, so 13 pixels make 52 bytes and the rows
    // have no padding; the whole buffer is 52 * 7 = 364 bytes.
    EXPECT_EQ(dib.view.stride, 4 * w);
    EXPECT_TRUE(dib.view.bottomUp);
    EXPECT_TRUE(dib.view.colourTable.empty());
    // The view points into the buffer's own bytes, so it is valid only as long as they are.
    EXPECT_EQ(dib.view.pixels, dib.bytes.data());
    ASSERT_EQ(dib.bytes.size(), size_t(4 * w * h));
    // The first row in memory is the bottom row of the picture.
    EXPECT_TRUE(SamePixels(Filled(w, h,
                                  [&](int32_t x, int32_t y) {
                                      const uint8_t* p =
                                          dib.bytes.data() + (h - 1 - y) * 4 * w + 4 * x;
                                      return Colour(p[2]) << 16 | Colour(p[1]) << 8 | p[0];
                                  }),
                           Filled(w, h, Gradient)));
    // Asked top-down, the same pixels come with the top row first.
    const PixelBuffer topDown = picture.DeviceIndependentPixels(true);
    EXPECT_FALSE(topDown.view.bottomUp);
    ASSERT_EQ(topDown.bytes.size(), dib.bytes.size());
    for (int32_t y = 0; y < h; ++y) {
        // Row(y) counts from the top whichever way the memory runs, so the same y must give the
        // same 52 bytes from both buffers.
        EXPECT_TRUE(std::equal(topDown.view.Row(y), topDown.view.Row(y) + 4 * w, dib.view.Row(y)))
            << y;
        EXPECT_EQ(topDown.view.Row(y), topDown.bytes.data() + y * 4 * w) << y;
    }
    // Reading is not a change: the picture still shares with its copies.
    const TBitmap copy = picture;
    (void)copy.DeviceIndependentPixels();
    EXPECT_TRUE(copy.SharesPixelsWith(picture));
}

// The picture's pixels as the buffer holds them, read through its view.
Pixels ViewPixels(const PixelView& view) {
    // Gives 3 or 4. Blue, green and red come first at both depths, so the same three reads serve
    // either and only the step between pixels differs.
    const int bytesPerPixel = view.bitsPerPixel / 8;
    return Filled(view.width, view.height, [&](int32_t x, int32_t y) {
        const uint8_t* p = view.Row(y) + bytesPerPixel * x;
        return Colour(p[2]) << 16 | Colour(p[1]) << 8 | p[0];
    });
}

TEST(TBitmap, TakePixelsLendsAPicturesOwnBitsAndCopiesSharedOnes) {
    const int32_t w = 13, h = 7;
    for (const bool as24Bit : {false, true}) {
        SCOPED_TRACE(as24Bit ? "24-bit picture" : "device picture");
        // Alone: the buffer is the picture's own bits, bottom-up, at its depth, and writing into
        // them is allowed (the picture is gone).
        TBitmap alone = PatternPicture(w, h, Gradient);
        if (as24Bit)
            alone.ConvertTo24Bit();
        // Asks for top-down rows on purpose. A picture that owns its bits alone hands them over as
        // they lie, which is bottom-up, so a caller has to go by view.bottomUp and not by what it
        // asked for.
        PixelBuffer lent = alone.TakePixels(true);
        EXPECT_TRUE(alone.Empty());
        // A lender together with empty bytes marks a loan; the copies further down have no lender
        // and hold their pixels in bytes.
        EXPECT_TRUE(lent.lender != nullptr);
        EXPECT_TRUE(lent.bytes.empty()) << "no copy";
        EXPECT_EQ(lent.view.pixels, lent.Storage());
        EXPECT_EQ(lent.view.bitsPerPixel, as24Bit ? 24 : 32);
        EXPECT_TRUE(lent.view.bottomUp);
        // Padding counts as storage: at 24 bits a row of 13 pixels takes 39 bytes rounded up to
        // 40, so 280 in all, and at 32 bits it is 52 * 7 = 364.
        EXPECT_EQ(lent.StorageSize(), size_t(DibRowStride(w, lent.view.bitsPerPixel) * h));
        EXPECT_TRUE(SamePixels(ViewPixels(lent.view), Filled(w, h, Gradient)));
        // Writes the full length, padding included, to show that the loaned memory is writable up
        // to StorageSize().
        std::fill(lent.Storage(), lent.Storage() + lent.StorageSize(), uint8_t{0x5A});

        // Shared: a copy in the order asked for; changing it leaves the other picture alone.
        TBitmap shared = PatternPicture(w, h, Gradient);
        if (as24Bit)
            shared.ConvertTo24Bit();
        const TBitmap other = shared;
        for (const bool topDown : {false, true}) {
            // TakePixels empties the picture it is called on, so each round takes from a fresh
            // copy while other keeps the pixels shared.
            TBitmap taking = other;
            PixelBuffer copy = taking.TakePixels(topDown);
            EXPECT_TRUE(taking.Empty());
            EXPECT_TRUE(copy.lender == nullptr);
            EXPECT_EQ(copy.view.bottomUp, !topDown);
            EXPECT_TRUE(SamePixels(ViewPixels(copy.view), Filled(w, h, Gradient)));
            // Overwrites the copy so that the check after the loop would notice if it were still
            // the other picture's memory.
            std::fill(copy.bytes.begin(), copy.bytes.end(), uint8_t{0x5A});
        }
        EXPECT_TRUE(SamePixels(ReadPixels(other), Filled(w, h, Gradient)));
    }
    TBitmap empty;
    // Taking from an empty picture gives an empty view and does not throw.
    EXPECT_TRUE(empty.TakePixels(false).view.Empty());
}

TEST(TBitmap, FillRectSetsTheRectangleClippedToThePictureAndLeavesACopyAlone) {
    struct Case {
        RECT rect;
        // COLORREF keeps red in the low byte, so RGB(0x12, 0x34, 0x56) is the number 0x563412
        // while the Colour for it is 0x123456. Hence the separate expected value.
        COLORREF colour;
        Colour expected;  // as 0xRRGGBB
    };
    const Case cases[] = {
        {{2, 1, 6, 4}, RGB(0, 0, 0), 0x000000},             // inside: black
        {{0, 0, 13, 7}, RGB(255, 255, 255), kWhite},        // the whole picture
        {{9, 4, 40, 30}, RGB(0x12, 0x34, 0x56), 0x123456},  // past the corner: cut there
        {{-5, -5, 3, 2}, RGB(0, 0, 0), 0x000000},           // before the origin: cut there
        {{5, 5, 5, 9}, RGB(0, 0, 0), 0x000000},             // empty: nothing changes
    };
    for (const Case& c : cases) {
        TBitmap picture = PatternPicture(13, 7, Gradient);
        // Holds the same pixels during the fill, so FillRect has to detach before writing; the
        // last check of the loop reads this copy.
        const TBitmap before = picture;
        picture.FillRect(c.rect, c.colour);
        EXPECT_TRUE(SamePixels(ReadPixels(picture), Filled(13, 7,
                                                           [&](int x, int y) {
                                                               return x >= c.rect.left &&
                                                                              x < c.rect.right &&
                                                                              y >= c.rect.top &&
                                                                              y < c.rect.bottom
                                                                          ? c.expected
                                                                          : Gradient(x, y);
                                                           })))
            << c.rect.left << "," << c.rect.top << "-" << c.rect.right << "," << c.rect.bottom;
        EXPECT_TRUE(SamePixels(ReadPixels(before), Filled(13, 7, Gradient)));
    }
}

// The piece holds the rectangle's pixels from its clipped top-left corner on, and what is changed
// in it lands there and nowhere else, at the picture's own depth.
TEST(TBitmap, ChangePieceGivesTheClippedRectangleAndPutsItBack) {
    struct Case {
        RECT rect;
        RECT clipped;  // what the piece covers; empty: the change is not called
    };
    const Case cases[] = {
        {{2, 1, 6, 4}, {2, 1, 6, 4}},       // inside
        {{-3, -2, 4, 3}, {0, 0, 4, 3}},     // over the top-left corner
        {{10, 5, 20, 12}, {10, 5, 13, 7}},  // over the bottom-right corner
        {{-8, 2, 40, 3}, {0, 2, 13, 3}},    // a row across the whole picture
        {{13, 0, 20, 7}, {}},               // right of the picture
        {{0, -9, 13, 0}, {}},               // above it
        {{4, 4, 4, 6}, {}},                 // empty
    };
    for (const bool start24Bit : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << c.rect.left << "," << c.rect.top << "-" << c.rect.right << ","
                         << c.rect.bottom << (start24Bit ? ", 24 bits" : ", device picture"));
            TBitmap picture = PatternPicture(13, 7, Gradient);
            if (start24Bit)
                picture.ConvertTo24Bit();
            bool called = false;
            picture.ChangePiece(c.rect, [&](const PixelRowsBgr& piece) {
                called = true;
                // An ASSERT in this lambda leaves only the lambda, and the test goes on. It still
                // prevents the loops below from running over a piece of unexpected size.
                ASSERT_EQ(piece.width, c.clipped.right - c.clipped.left);
                ASSERT_EQ(piece.height, c.clipped.bottom - c.clipped.top);
                // The piece has four bytes per pixel even when the picture has 24 bits, so a
                // change can be written for one layout only.
                ASSERT_EQ(piece.bytesPerPixel, 4);
                for (int32_t y = 0; y < piece.height; ++y) {
                    for (int32_t x = 0; x < piece.width; ++x) {
                        uint8_t* p = piece.Row(y) + 4 * x;
                        const Colour was = Colour(p[2]) << 16 | Colour(p[1]) << 8 | p[0];
                        EXPECT_EQ(was, Gradient(c.clipped.left + x, c.clipped.top + y));
                        p[0] = static_cast<uint8_t>(~p[0]);
                        // Stores the pixel's place in the piece as its green byte, so a shifted or
                        // transposed write-back shows. The largest value is 12 * 16 = 192, for the
                        // row across the picture, so nothing is cut off.
                        p[1] = static_cast<uint8_t>(x * 16 + y);
                    }
                }
            });
            // The cases with {} have an all-zero rectangle, which is empty by this test. Then no
            // pixel is inside either, and the picture must come back unchanged.
            const bool empty = c.clipped.right <= c.clipped.left;
            EXPECT_EQ(called, !empty);
            EXPECT_TRUE(SamePixels(ReadPixels(picture), Filled(13, 7, [&](int x, int y) {
                                       const bool in = x >= c.clipped.left && x < c.clipped.right &&
                                                       y >= c.clipped.top && y < c.clipped.bottom;
                                       if (!in)
                                           return Gradient(x, y);
                                       const Colour g = Gradient(x, y);
                                       const Colour green =
                                           Colour((x - c.clipped.left) * 16 + (y - c.clipped.top)) &
                                           0xFF;
                                       // Red is kept, green is the place and blue is inverted. For
                                       // {2, 1, 6, 4}, pixel (3, 3) is at (1, 2) in the piece, so
                                       // its green is 1 * 16 + 2 = 18.
                                       return (g & 0xFF0000) | green << 8 | (~g & 0xFF);
                                   })));
            // The piece's four-byte layout must not leak into the picture: a 24-bit one is still
            // 24-bit after the write-back.
            EXPECT_EQ(picture.Is24Bit(), start24Bit);
        }
    }
}

TEST(TBitmap, UnfilledPictureTakesEveryPixelFromCopiesAndFills) {
    const PatternDc screen(40, 30, Gradient);
    // Nothing is checked about the pixels at this point, since an unfilled picture promises none.
    // They count only once they have been written.
    TBitmap picture = TBitmap::Unfilled(20, 10);
    EXPECT_EQ(picture.Width(), 20);
    EXPECT_EQ(picture.Height(), 10);
    EXPECT_EQ(picture.BitsPerPixel(), DisplayBitsPerPixel());
    // Covers columns 0 to 11 over all 10 rows, and the fill that follows covers 12 to 19. Together
    // they leave no pixel unwritten, so the comparison can include the whole picture.
    picture.CopyFromDc(screen.get(), RECT{3, 2, 15, 12});
    picture.FillRect(RECT{12, 0, 20, 10}, RGB(0, 0, 0));
    EXPECT_TRUE(SamePixels(ReadPixels(picture), Filled(20, 10, [](int x, int y) {
                               return x < 12 ? Gradient(x + 3, y + 2) : 0x000000;
                           })));
    EXPECT_TRUE(TBitmap::Unfilled(0, 10).Empty());
    EXPECT_TRUE(TBitmap::Unfilled(-4, 10).Empty());
}

// The text a user reads when a picture of that size cannot be had, as the error box shows it.
std::wstring NoMemoryText(int32_t width, int32_t height) {
    // The message travels as ANSI text in the exception, so the multiplication sign is expected
    // only if the code page can hold it exactly, and a plain x otherwise.
    const wchar_t* times = WideToAnsiExact(L"\u00d7") ? L"\u00d7" : L"x";
    return L"not enough memory for a picture of " + std::to_wstring(width) + times +
           std::to_wstring(height);
}

// Runs the action and returns the message of the Exception it raises, converted to wide text.
// Other exception types pass through, and an action that succeeds gives a fixed text that cannot
// equal a real message.
std::wstring FailureText(const std::function<void()>& action) {
    try {
        action();
    } catch (const Exception& failure) {
        return AnsiToWide(failure.what());
    }
    return L"(no failure)";
}

TEST(TBitmap, PictureTooLargeForTheSystemRaisesNotEnoughMemoryWithItsSize) {
    // Beyond the sizes GDI can count: refused before the system is asked, whatever it has.
    struct Case {
        int32_t width, height;
    };
    // Each size has more than 2147483647 pixels: 65536 * 32768 is exactly one more than that. The
    // sides themselves all fit in an int32_t, so it is their product that has to be checked
    // without overflowing.
    for (const Case c : {Case{40000, 60000}, Case{65536, 32768}, Case{2147483647, 2}}) {
        TBitmap picture;
        EXPECT_EQ(FailureText([&] { picture.SetSize(c.width, c.height); }),
                  NoMemoryText(c.width, c.height));
        // After the failed SetSize the picture must not report a size for which it has no pixels.
        EXPECT_TRUE(picture.Empty()) << "nothing half-made";
        EXPECT_EQ(FailureText([&] { TBitmap::Unfilled(c.width, c.height); }),
                  NoMemoryText(c.width, c.height));
    }
}

TEST(TBitmap, PicturesBeyondTheAddressSpaceOfA32BitProcessRaiseNotEnoughMemory) {
    if (sizeof(void*) != 4)
        GTEST_SKIP() << "a 64-bit process has room for every picture GDI can count";
    // 1 GiB each: four never fit in 4 GiB of addresses that also hold the program. The ones
    // made before the failure stay whole.
    std::vector<TBitmap> held;
    std::wstring failure;
    // Stops at the first failure. If all four pictures were made, failure would stay empty and the
    // comparison after the loop would report it.
    for (int i = 0; i < 4 && failure.empty(); ++i) {
        // Unfilled runs before push_back, so a failure adds nothing to held. Keeping the pictures
        // is essential: if each were freed, the next would find its room again.
        failure = FailureText([&] { held.push_back(TBitmap::Unfilled(16384, 16384)); });
        // FailureText returns a text on success as well; without clearing it the loop would end
        // after the first picture.
        if (failure == L"(no failure)")
            failure.clear();
    }
    EXPECT_EQ(failure, NoMemoryText(16384, 16384));
    for (TBitmap& picture : held) {
        // Writes the last 4x4 pixels, at the far corner of the picture, so a held picture is used
        // at its end and not just asked for its size.
        picture.FillRect(RECT{16380, 16380, 16384, 16384}, RGB(0x12, 0x34, 0x56));
        EXPECT_EQ(picture.Width(), 16384);
    }
}

}  // namespace
}  // namespace quirtle
