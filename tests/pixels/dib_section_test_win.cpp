// DIB sections and the DCs that hold them: rows lie where the order says, a DC gives its bitmap
// back, and a replaced or released section leaves neither its DC nor its bitmap behind.
#include <gtest/gtest.h>

#include <cstring>

#include "pixels/dib_section_win.h"
#include "tests/system/import_hook_win.h"

namespace quirtle {
namespace {

constexpr COLORREF kMarked = RGB(10, 200, 30);

// Counts the program's deletions of the bitmap a DC holds at that moment: Windows refuses them
// (the bitmap stays, lost), so each is a leak there.
class DeletionsOfSelected {
  public:
    explicit DeletionsOfSelected(HDC dc)
        : hook_("gdi32.dll", "DeleteObject", reinterpret_cast<void*>(&Watched)) {
        dc_ = dc;
        count_ = 0;
        original_ = reinterpret_cast<decltype(original_)>(hook_.Original());
    }
    bool Watching() const { return hook_.Watching(); }
    int Count() const { return count_; }

  private:
    static BOOL WINAPI Watched(HGDIOBJ object) {
        if (object && GetCurrentObject(dc_, OBJ_BITMAP) == object)
            ++count_;
        return original_(object);
    }
    static inline HDC dc_ = nullptr;
    static inline int count_ = 0;
    static inline BOOL(WINAPI* original_)(HGDIOBJ) = nullptr;
    fixture::ImportHook hook_;
};

TEST(DibSection, RowsLieInMemoryInTheOrderAsked) {
    const struct {
        RowOrder order;
        int bitsPerPixel;
        int32_t width;
        int64_t stride;
    } cases[] = {
        {RowOrder::topDown, 32, 5, 20},
        {RowOrder::bottomUp, 32, 5, 20},
        {RowOrder::topDown, 24, 5, 16},  // rows padded to 4 bytes
        {RowOrder::bottomUp, 24, 3, 12},
    };
    constexpr int32_t kHeight = 4;
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.bitsPerPixel << " bits, width " << c.width
                     << (c.order == RowOrder::topDown ? " top-down" : " bottom-up"));
        const DibSection section = MakeDibSection(c.width, kHeight, c.bitsPerPixel, c.order);
        ASSERT_TRUE(section.bitmap);
        ASSERT_NE(section.bits, nullptr);
        EXPECT_EQ(section.stride, c.stride);
        const BitmapDc dc(section.bitmap.get());
        ASSERT_TRUE(dc.Ready());
        ASSERT_NE(PatBlt(dc.get(), 0, 0, c.width, kHeight, BLACKNESS), 0);
        GdiFlush();
        // The first pixel in memory, blue-green-red.
        const uint8_t pixel[3] = {GetBValue(kMarked), GetGValue(kMarked), GetRValue(kMarked)};
        std::memcpy(section.bits, pixel, sizeof pixel);
        const int32_t firstRow = c.order == RowOrder::topDown ? 0 : kHeight - 1;
        EXPECT_EQ(GetPixel(dc.get(), 0, firstRow), kMarked);
        EXPECT_EQ(GetPixel(dc.get(), 0, kHeight - 1 - firstRow), RGB(0, 0, 0));
    }
}

TEST(DibSection, ADcGivesItsBitmapBackWhenItGoes) {
    const DibSection section = MakeDibSection(2, 2, 32, RowOrder::topDown);
    ASSERT_TRUE(section.bitmap);
    {
        BitmapDc first(section.bitmap.get());
        ASSERT_TRUE(first.Ready());
        EXPECT_EQ(GetCurrentObject(first.get(), OBJ_BITMAP), section.bitmap.get());
        // A bitmap is in one DC at a time: a second is refused while the first holds it.
        EXPECT_FALSE(BitmapDc(section.bitmap.get()).Ready());
        BitmapDc moved = std::move(first);
        EXPECT_EQ(first.get(), nullptr);
        EXPECT_FALSE(first.Ready());
        EXPECT_TRUE(moved.Ready());
    }
    EXPECT_TRUE(BitmapDc(section.bitmap.get()).Ready());
}

TEST(DibSection, AReplacedOrReleasedSelectedSectionLeavesNothingBehind) {
    SelectedDibSection picture = MakeSelectedDibSection(8, 3, 32, RowOrder::topDown);
    ASSERT_TRUE(picture);
    EXPECT_EQ(GetCurrentObject(picture.dc.get(), OBJ_BITMAP), picture.section.bitmap.get());
    const HBITMAP firstBitmap = picture.section.bitmap.get();
    const HDC firstDc = picture.dc.get();

    {
        DeletionsOfSelected deletions(firstDc);
        ASSERT_TRUE(deletions.Watching());
        picture = MakeSelectedDibSection(4, 4, 24, RowOrder::bottomUp);
        EXPECT_EQ(deletions.Count(), 0) << "the bitmap went while its DC still held it";
    }
    ASSERT_TRUE(picture);
    EXPECT_EQ(GetObjectType(firstBitmap), 0u);
    EXPECT_EQ(GetObjectType(firstDc), 0u);
    EXPECT_EQ(GetCurrentObject(picture.dc.get(), OBJ_BITMAP), picture.section.bitmap.get());

    const HBITMAP secondBitmap = picture.section.bitmap.get();
    const HDC secondDc = picture.dc.get();
    {
        DeletionsOfSelected deletions(secondDc);
        picture = {};
        EXPECT_EQ(deletions.Count(), 0) << "the bitmap went while its DC still held it";
    }
    EXPECT_FALSE(picture);
    EXPECT_EQ(GetObjectType(secondBitmap), 0u);
    EXPECT_EQ(GetObjectType(secondDc), 0u);
}

}  // namespace
}  // namespace quirtle
