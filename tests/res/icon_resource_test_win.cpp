// The application icon of the built exe: its group, its six images, and what they draw.
#include "tests/res/built_exe_win.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace quirtle::test {
namespace {

#pragma pack(push, 2)
struct GroupIconHeader {
    WORD reserved;
    WORD type;
    WORD count;
};
// Packed to 2 bytes the entry takes 14 bytes, the stride of the directory in the resource; natural
// alignment of the DWORD would pad it to 16 and misplace each entry after the first.
struct GroupIconEntry {
    BYTE width;
    BYTE height;
    BYTE colourCount;
    BYTE reserved;
    WORD planes;
    WORD bitCount;
    DWORD bytesInRes;
    WORD id;
};
#pragma pack(pop)
static_assert(sizeof(GroupIconHeader) == 6 && sizeof(GroupIconEntry) == 14);

// The resource types as wide names (the narrow RT_ macros apply without UNICODE).
const wchar_t* const kIconType = MAKEINTRESOURCEW(3);        // RT_ICON
const wchar_t* const kGroupIconType = MAKEINTRESOURCEW(14);  // RT_GROUP_ICON

struct IconDeleter {
    void operator()(HICON icon) const { DestroyIcon(icon); }
};
using unique_icon = std::unique_ptr<std::remove_pointer_t<HICON>, IconDeleter>;
struct DcDeleter {
    void operator()(HDC dc) const { DeleteDC(dc); }
};
using unique_dc = std::unique_ptr<std::remove_pointer_t<HDC>, DcDeleter>;
struct BitmapDeleter {
    void operator()(HBITMAP bitmap) const { DeleteObject(bitmap); }
};
using unique_bitmap = std::unique_ptr<std::remove_pointer_t<HBITMAP>, BitmapDeleter>;

// The group directory of MAINICON: its header followed by its entries.
struct IconGroup {
    // Points into the mapped module, so it must not be read after the module handle is released.
    std::string_view bytes;
    GroupIconHeader header{};
    std::vector<GroupIconEntry> entries;
};

// Copies the directory out of the resource, so the header and entries need no particular alignment
// there. A resource that is absent or shorter than the header gives a zeroed header and no
// entries.
IconGroup ReadMainIconGroup(HMODULE module) {
    IconGroup group;
    group.bytes = ResourceBytes(module, L"MAINICON", kGroupIconType);
    if (group.bytes.size() < sizeof(GroupIconHeader))
        return group;
    std::memcpy(&group.header, group.bytes.data(), sizeof group.header);
    // The entry count is cut to what the bytes can hold, so a header.count that is too large
    // cannot make the copy read past the resource. Six entries take 6 + 6 * 14 = 90 bytes, and (90
    // - 6) / 14 gives 6 back.
    const size_t available =
        (group.bytes.size() - sizeof(GroupIconHeader)) / sizeof(GroupIconEntry);
    group.entries.resize(std::min<size_t>(group.header.count, available));
    std::memcpy(group.entries.data(), group.bytes.data() + sizeof(GroupIconHeader),
                group.entries.size() * sizeof(GroupIconEntry));
    return group;
}

// The width is a single byte, so 256 does not fit and is stored as 0.
int EntrySize(const GroupIconEntry& entry) {
    return entry.width == 0 ? 256 : entry.width;
}

// The icon drawn at its own size on a plain 32-bit background, as top-down BGRX pixels.
std::vector<DWORD> DrawOn(HICON icon, int size, DWORD background) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = size;
    // A negative height asks for top-down rows.
    info.bmiHeader.biHeight = -size;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    unique_dc dc(CreateCompatibleDC(nullptr));
    unique_bitmap bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!dc || !bitmap || !bits) {
        ADD_FAILURE() << "cannot make a " << size << " px drawing surface";
        return {};
    }
    // The previous bitmap is kept so that it can be selected back below: our bitmap is destroyed
    // before the DC, and a bitmap must not be deleted while it is selected into one.
    const HGDIOBJ previous = SelectObject(dc.get(), bitmap.get());
    auto* pixels = static_cast<DWORD*>(bits);
    std::fill(pixels, pixels + size * size, background);
    EXPECT_TRUE(DrawIconEx(dc.get(), 0, 0, icon, size, size, 0, nullptr, DI_NORMAL));
    // GDI may batch drawing calls; the flush completes them before the pixels are read directly
    // from memory.
    GdiFlush();
    std::vector<DWORD> result(pixels, pixels + size * size);
    // The top byte is not colour and may differ after drawing, so it is cleared to let pixels
    // compare by colour alone.
    for (DWORD& p : result)
        p &= 0x00FFFFFF;
    SelectObject(dc.get(), previous);
    return result;
}

TEST(MainIcon, GroupHoldsSix32BitSquareImagesOfTheProductSizes) {
    const unique_module exe = LoadBuiltExeAsData();
    ASSERT_TRUE(exe);
    const IconGroup group = ReadMainIconGroup(exe.get());
    ASSERT_FALSE(group.bytes.empty()) << "no RT_GROUP_ICON named MAINICON";
    EXPECT_EQ(group.header.reserved, 0);
    EXPECT_EQ(group.header.type, 1) << "1 means icon, 2 cursor";
    ASSERT_EQ(group.header.count, 6);
    // ReadMainIconGroup clips the entries to the bytes present, so a directory cut short shows up
    // here and not in header.count.
    ASSERT_EQ(group.entries.size(), 6u) << "group directory shorter than its count";

    std::vector<int> sizes;
    for (const GroupIconEntry& entry : group.entries) {
        EXPECT_EQ(entry.width, entry.height) << "image " << entry.id;
        EXPECT_EQ(entry.bitCount, 32) << "image " << entry.id;
        EXPECT_EQ(entry.planes, 1) << "image " << entry.id;
        sizes.push_back(EntrySize(entry));
    }
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, (std::vector<int>{16, 20, 24, 32, 48, 64}));
}

// The system asked for each size picks the image of exactly that size, not a scaled neighbour.
TEST(MainIcon, SystemPicksTheImageOfEachRequestedSize) {
    const unique_module exe = LoadBuiltExeAsData();
    ASSERT_TRUE(exe);
    const IconGroup group = ReadMainIconGroup(exe.get());
    ASSERT_EQ(group.entries.size(), 6u);
    for (int size : {16, 20, 24, 32, 48, 64}) {
        // The lookup works on the raw directory bytes and returns a resource id, which is then
        // matched to its entry; TRUE asks for an icon, not a cursor.
        const int id = LookupIconIdFromDirectoryEx(
            reinterpret_cast<PBYTE>(const_cast<char*>(group.bytes.data())), TRUE, size, size,
            LR_DEFAULTCOLOR);
        const auto chosen = std::find_if(group.entries.begin(), group.entries.end(),
                                         [id](const GroupIconEntry& e) { return e.id == id; });
        ASSERT_NE(chosen, group.entries.end()) << "size " << size << " gave id " << id;
        EXPECT_EQ(EntrySize(*chosen), size);
    }
}

// Every image is a 32-bit DIB with an alpha channel that the system honours: drawn on black and
// on white, some pixels keep their colour (opaque), some show the background (transparent) and
// the antialiased edges mix with it (partly transparent).
TEST(MainIcon, EveryImageLoadsAndDrawsWithAlpha) {
    const unique_module exe = LoadBuiltExeAsData();
    ASSERT_TRUE(exe);
    const IconGroup group = ReadMainIconGroup(exe.get());
    ASSERT_EQ(group.entries.size(), 6u);
    for (const GroupIconEntry& entry : group.entries) {
        SCOPED_TRACE(testing::Message()
                     << "image " << entry.id << ", " << EntrySize(entry) << " px");
        const int size = EntrySize(entry);
        const std::string_view image =
            ResourceBytes(exe.get(), MAKEINTRESOURCEW(entry.id), kIconType);
        ASSERT_FALSE(image.empty()) << "RT_ICON missing";
        EXPECT_EQ(image.size(), entry.bytesInRes);

        // Image data starts with its own header; it must agree with the group entry.
        ASSERT_GE(image.size(), sizeof(BITMAPINFOHEADER)) << "PNG or truncated image";
        BITMAPINFOHEADER header;
        std::memcpy(&header, image.data(), sizeof header);
        EXPECT_EQ(header.biSize, sizeof(BITMAPINFOHEADER));
        EXPECT_EQ(header.biWidth, size);
        EXPECT_EQ(header.biHeight, 2 * size) << "colour rows plus mask rows";
        EXPECT_EQ(header.biBitCount, 32);
        // The mask has one bit per pixel, with rows rounded up to 4 bytes: 20 px gives (20 + 31) /
        // 32 * 4 = 4 and 48 px gives 8. A 16 px image is therefore 40 + 1024 + 64 = 1128 bytes.
        const size_t maskStride = ((size + 31) / 32) * 4;
        EXPECT_EQ(image.size(), sizeof header + size * size * 4u + maskStride * size);

        unique_icon icon(CreateIconFromResourceEx(
            reinterpret_cast<PBYTE>(const_cast<char*>(image.data())),
            static_cast<DWORD>(image.size()), TRUE, 0x00030000, size, size, LR_DEFAULTCOLOR));
        ASSERT_TRUE(icon) << "CreateIconFromResourceEx failed, error " << GetLastError();

        const std::vector<DWORD> onBlack = DrawOn(icon.get(), size, 0x000000);
        const std::vector<DWORD> onWhite = DrawOn(icon.get(), size, 0xFFFFFF);
        // DrawOn returns an empty vector when it has no drawing surface, so the sizes are checked
        // before pixels are compared by index.
        ASSERT_EQ(onBlack.size(), static_cast<size_t>(size * size));
        ASSERT_EQ(onWhite.size(), onBlack.size());
        int opaque = 0, transparent = 0, blended = 0;
        for (size_t i = 0; i < onBlack.size(); ++i) {
            // A pixel that looks the same on both backgrounds hides them fully, and one that shows
            // both backgrounds unchanged is transparent. The rest are mixes: half-transparent red
            // gives about 0x800000 on black and about 0xFF8080 on white.
            if (onBlack[i] == onWhite[i]) {
                ++opaque;
            } else if (onBlack[i] == 0x000000 && onWhite[i] == 0xFFFFFF) {
                ++transparent;
            } else {
                ++blended;
            }
        }
        const int all = size * size;
        // For 16 px, all is 256, so at least 64 pixels must be opaque and 25 transparent.
        EXPECT_GE(opaque, all / 4) << "the picture covers too little of the image";
        EXPECT_GE(transparent, all / 10) << "the image should not be a filled square";
        EXPECT_GT(blended, 0) << "no partly transparent pixels: alpha channel not in effect";
    }
}

}  // namespace
}  // namespace quirtle::test
