#pragma once
// Child controls of a form: thin wrappers over the system's control classes. A child window
// belongs to its parent, which destroys it; the wrappers only borrow the handle.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace quirtle {

class TControl {
  public:
    HWND Handle() const { return window_; }
    int Id() const { return GetDlgCtrlID(window_); }
    void SetBounds(int left, int top, int width, int height);
    void SetVisible(bool visible);
    // Below every sibling in z-order.
    void SendToBack();
    bool Visible() const { return IsWindowVisible(window_) != FALSE; }
    void SetEnabled(bool enabled);
    void SetFont(HFONT font);
    std::wstring Text() const;
    void SetText(const std::wstring& text);

  protected:
    // Creates the child window; tabStop adds WS_TABSTOP.
    TControl(HWND parent, int id, const wchar_t* className, const std::wstring& text, DWORD style,
             DWORD exStyle = 0);
    HWND window_ = nullptr;
};

class TButton : public TControl {
  public:
    // A push button; the default one is pressed by Enter anywhere in its window.
    TButton(HWND parent, int id, const std::wstring& caption, bool isDefault);
};

class TCheckBox : public TControl {
  public:
    TCheckBox(HWND parent, int id, const std::wstring& caption);
    bool Checked() const;
    void SetChecked(bool checked);
};

class TGroupBox : public TControl {
  public:
    TGroupBox(HWND parent, int id, const std::wstring& caption);
};

class TLabel : public TControl {
  public:
    TLabel(HWND parent, int id, const std::wstring& caption);
};

class TEdit : public TControl {
  public:
    TEdit(HWND parent, int id, const std::wstring& text, bool readOnly);
    bool ReadOnly() const;
};

// A drop-down list the user cannot type into.
class TComboBox : public TControl {
  public:
    TComboBox(HWND parent, int id, const std::vector<std::wstring>& items);
    // -1 when no item is selected.
    int ItemIndex() const;
    // Any index outside the items (a negative one, say) selects nothing.
    void SetItemIndex(int index);
    // Sizes the closed box: the system derives its height from the selection field's height.
    void SetBounds(int left, int top, int width, int height);
};

// The system's hotkey control (msctls_hotkey32). The value is the control's own: virtual key in
// the low byte, HOTKEYF_* flags in the high byte.
class TRzHotKeyEdit : public TControl {
  public:
    // Focus notifications, which the control does not send to its parent.
    std::function<void()> OnEnter, OnExit;

    TRzHotKeyEdit(HWND parent, int id);
    ~TRzHotKeyEdit();
    TRzHotKeyEdit(const TRzHotKeyEdit&) = delete;
    TRzHotKeyEdit& operator=(const TRzHotKeyEdit&) = delete;

    uint16_t Value() const;
    void SetValue(uint16_t value);
    // Combinations the control does not accept (HKCOMB_*) and the modifiers it adds instead.
    void SetRules(WORD invalidCombinations, WORD replacementModifiers);

  private:
    static LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR id, DWORD_PTR self);
};

// An edit with one button inside its frame, at its right end (the text stops before it).
class TRzButtonEdit {
  public:
    TRzButtonEdit(HWND parent, int editId, int buttonId);
    TEdit Edit;
    TButton Button;
    struct Bounds {
        int left, top, width, height;  // in the parent's client area
    };
    void SetBounds(const Bounds& edit, const Bounds& button);
    void SetFont(HFONT font);
};

// A tooltip window that shows texts for controls of one window.
class TToolTip {
  public:
    explicit TToolTip(HWND owner);
    void AddTool(const TControl& control, const std::wstring& text);

  private:
    HWND owner_;
    HWND window_;
};

}  // namespace quirtle
