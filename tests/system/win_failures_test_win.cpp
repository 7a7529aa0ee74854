// Failed system calls surface as errors: no picture comes out white or black in silence, and a
// window that cannot be made stops its creator.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "pixels/bitmap_win.h"
#include "system/exception.h"
#include "gui/form_win.h"
#include "system/win_check_win.h"

namespace quirtle {
namespace {

std::string MessageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const Exception& error) {
        return error.what();
    }
    return "";
}

TEST(WinCheck, NamesTheCallAndGivesTheSystemsReason) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    const std::string message =
        MessageOf([] { ThrowLastErrorIfNull(static_cast<HDC>(nullptr), "CreateCompatibleDC"); });
    EXPECT_EQ(message.rfind("CreateCompatibleDC failed. ", 0), 0u) << message;
    EXPECT_GT(message.size(), std::string("CreateCompatibleDC failed. ").size()) << message;

    SetLastError(0);  // a call that failed without saying why still raises
    EXPECT_EQ(MessageOf([] { ThrowLastErrorIfFalse(FALSE, "BitBlt"); }), "BitBlt failed");
    EXPECT_EQ(MessageOf([] { ThrowLastErrorIf(false, "GetDIBits"); }), "");
    HDC valid = reinterpret_cast<HDC>(1);
    EXPECT_EQ(ThrowLastErrorIfNull(valid, "GetDC"), valid);
}

TEST(WinCheck, CopyFromADeviceThatIsGoneRaisesInsteadOfLeavingWhite) {
    TBitmap picture;
    picture.SetSize(8, 8);
    HDC gone = CreateCompatibleDC(nullptr);
    DeleteDC(gone);
    EXPECT_THROW(picture.CopyFromDc(gone, RECT{0, 0, 8, 8}), Exception);
}

TEST(WinCheck, CopyFromAPictureWithoutItsBitmapRaises) {
    TBitmap source;
    source.SetSize(4, 4);
    TBitmap target;
    target.SetSize(4, 4);
    DeleteObject(source.Handle());  // the system has lost the pixels
    EXPECT_THROW(target.CopyRect(0, 0, source, RECT{0, 0, 4, 4}), Exception);
}

// A window whose creation handler refuses it.
class RefusedForm : public TForm {
  public:
    RefusedForm() { CreateHandle(FormStyle{L"QuirtleTestRefusedForm", L""}); }

  protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_CREATE)
            return -1;
        return DefaultHandler(message, wParam, lParam);
    }
};

TEST(Form, CreationThatFailsRaises) {
    const std::string message = MessageOf([] { RefusedForm form; });
    EXPECT_EQ(message.rfind("CreateWindowEx failed", 0), 0u) << message;
}

class OwnedForm : public TForm {
  public:
    explicit OwnedForm(HWND owner) {
        FormStyle style{L"QuirtleTestOwnedForm", L""};
        style.owner = owner;
        CreateHandle(style);
    }

  protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        return DefaultHandler(message, wParam, lParam);
    }
};

// Destroying an owner destroys the windows it owns; the object of such a window lets go of it
// and outlives it safely.
TEST(Form, WindowDestroyedWithItsOwnerLeavesTheObjectWithoutAHandle) {
    const HWND owner = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                       GetModuleHandleW(nullptr), nullptr);
    ASSERT_TRUE(owner);
    OwnedForm form(owner);
    const HWND window = form.Handle();
    ASSERT_TRUE(IsWindow(window));
    DestroyWindow(owner);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(form.Handle(), nullptr);
}

}  // namespace
}  // namespace quirtle
