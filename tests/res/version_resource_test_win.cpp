// The version resource of the built exe, read back through the system's version API.
#include "tests/res/built_exe_win.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quirtle::test {
namespace {

class VersionResource : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::wstring path = BuiltExePath();
        DWORD ignored = 0;
        const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
        ASSERT_NE(size, 0u) << "no version information, error " << GetLastError();
        block_.resize(size);
        ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, block_.data()));
    }

    // The value at a VerQueryValueW path, or nullptr with its length 0 when there is none.
    const void* Query(const wchar_t* subBlock, UINT* length) {
        void* value = nullptr;
        *length = 0;
        if (!VerQueryValueW(block_.data(), subBlock, &value, length))
            return nullptr;
        return value;
    }

    std::vector<unsigned char> block_;
};

struct StringCase {
    const wchar_t* key;
    const wchar_t* expected;
};

TEST_F(VersionResource, StringsOfTheChineseTableAreExact) {
    const StringCase cases[] = {
        {L"FileVersion", L"0.5.0.0"},
        {L"ProductVersion", L"0.5"},
        {L"ProductName", L"Quirtle"},
        // 全屏、活动窗口、自选区域截图并自动保存, spelled out as UTF-16 so that a wrong source
        // encoding anywhere cannot make both sides wrong the same way.
        {L"FileDescription",
         L"\x5168\x5c4f\x3001\x6d3b\x52a8\x7a97\x53e3\x3001\x81ea\x9009\x533a\x57df\x622a\x56fe"
         L"\x5e76\x81ea\x52a8\x4fdd\x5b58"},
    };
    for (const StringCase& c : cases) {
        const std::wstring path = std::wstring(L"\\StringFileInfo\\080403A8\\") + c.key;
        UINT length = 0;
        const auto* value = static_cast<const wchar_t*>(Query(path.c_str(), &length));
        ASSERT_NE(value, nullptr) << "missing value " << testing::PrintToString(path);
        EXPECT_EQ(std::wstring(value), std::wstring(c.expected))
            << "value " << testing::PrintToString(path);
    }
}

TEST_F(VersionResource, StringTableIsNamedChinesePrcCodePage936) {
    // VerQueryValueW matches table names without regard to case; the name is stored as written.
    const std::wstring name = L"080403A8";
    const std::string_view raw(reinterpret_cast<const char*>(block_.data()), block_.size());
    const std::string_view wanted(reinterpret_cast<const char*>(name.data()),
                                  name.size() * sizeof(wchar_t));
    EXPECT_NE(raw.find(wanted), std::string_view::npos);
}

TEST_F(VersionResource, TranslationIsChinesePrcWithCodePage936Only) {
    UINT length = 0;
    const auto* pairs = static_cast<const WORD*>(Query(L"\\VarFileInfo\\Translation", &length));
    ASSERT_NE(pairs, nullptr);
    ASSERT_EQ(length, 2 * sizeof(WORD)) << "expected exactly one language/code page pair";
    EXPECT_EQ(pairs[0], 0x0804);
    EXPECT_EQ(pairs[1], 936);
}

TEST_F(VersionResource, FixedInfoGivesVersion0500ForFileAndProduct) {
    UINT length = 0;
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(Query(L"\\", &length));
    ASSERT_NE(fixed, nullptr);
    ASSERT_GE(length, sizeof(VS_FIXEDFILEINFO));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(5, 0));  // high word 0, low word 5: "0.5"
    EXPECT_EQ(fixed->dwFileVersionLS, 0u);
    EXPECT_EQ(fixed->dwProductVersionMS, MAKELONG(5, 0));
    EXPECT_EQ(fixed->dwProductVersionLS, 0u);
    EXPECT_EQ(fixed->dwFileFlags & fixed->dwFileFlagsMask, 0u) << "no debug or pre-release flags";
    EXPECT_EQ(fixed->dwFileOS, static_cast<DWORD>(VOS_NT_WINDOWS32));
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
}

}  // namespace
}  // namespace quirtle::test
