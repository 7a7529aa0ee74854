#include "gui/controls_win.h"

#include <commctrl.h>

#include "gui/application_win.h"
#include "system/win_check_win.h"

namespace quirtle {

// For a child window the menu argument carries the control's id, hence the cast. WS_CHILD is added
// here, so derived classes pass only their own styles.
TControl::TControl(HWND parent, int id, const wchar_t* className, const std::wstring& text,
                   DWORD style, DWORD exStyle)
    : window_(CreateWindowExW(exStyle, className, text.c_str(), WS_CHILD | style, 0, 0, 0, 0,
                              parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                              GetModuleHandleW(nullptr), nullptr)) {
    ThrowLastErrorIfNull(window_, "CreateWindowEx");
}

void TControl::SetBounds(int left, int top, int width, int height) {
    // SWP_NOZORDER makes the null sibling argument ignored, so moving a control keeps its
    // stacking.
    SetWindowPos(window_, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void TControl::SendToBack() {
    SetWindowPos(window_, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TControl::SetVisible(bool visible) {
    // SW_SHOWNA shows the control without activating it.
    ShowWindow(window_, visible ? SW_SHOWNA : SW_HIDE);
}

void TControl::SetEnabled(bool enabled) {
    EnableWindow(window_, enabled ? TRUE : FALSE);
}

void TControl::SetFont(HFONT font) {
    // The control uses the font without owning it, so the caller keeps it alive as long as the
    // control uses it.
    SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

std::wstring TControl::Text() const {
    // One extra character for the terminator. The reported length can exceed the real one, so the
    // text is cut to what was copied; a failure gives an empty text.
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window_)) + 1, L'\0');
    const int length = GetWindowTextW(window_, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<size_t>(length > 0 ? length : 0));
    return text;
}

void TControl::SetText(const std::wstring& text) {
    SetWindowTextW(window_, text.c_str());
}

TButton::TButton(HWND parent, int id, const std::wstring& caption, bool isDefault)
    : TControl(parent, id, WC_BUTTONW, caption,
               WS_VISIBLE | WS_TABSTOP | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON)) {}

// The automatic style makes the box toggle itself on a click, so no click handler has to call
// SetChecked.
TCheckBox::TCheckBox(HWND parent, int id, const std::wstring& caption)
    : TControl(parent, id, WC_BUTTONW, caption, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX) {}

bool TCheckBox::Checked() const {
    return SendMessageW(window_, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void TCheckBox::SetChecked(bool checked) {
    SendMessageW(window_, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

// A group box is a button class window with a frame style; it has no tab stop, so Tab passes it
// by.
TGroupBox::TGroupBox(HWND parent, int id, const std::wstring& caption)
    : TControl(parent, id, WC_BUTTONW, caption, WS_VISIBLE | BS_GROUPBOX) {}

// SS_NOPREFIX shows an ampersand as it is instead of underlining the next letter.
TLabel::TLabel(HWND parent, int id, const std::wstring& caption)
    : TControl(parent, id, WC_STATICW, caption, WS_VISIBLE | SS_LEFT | SS_NOPREFIX) {}

TEdit::TEdit(HWND parent, int id, const std::wstring& text, bool readOnly)
    : TControl(parent, id, WC_EDITW, text,
               WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL | (readOnly ? ES_READONLY : 0),
               WS_EX_CLIENTEDGE) {}

bool TEdit::ReadOnly() const {
    // Read from the live style, so a later change of the read-only state in the window is seen
    // too.
    return (GetWindowLongW(window_, GWL_STYLE) & ES_READONLY) != 0;
}

// Without a sort style the items keep the vector's order, so an ItemIndex is also an index into
// that vector.
TComboBox::TComboBox(HWND parent, int id, const std::vector<std::wstring>& items)
    : TControl(parent, id, WC_COMBOBOXW, L"",
               WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST) {
    for (const std::wstring& item : items)
        SendMessageW(window_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
}

int TComboBox::ItemIndex() const {
    const LRESULT index = SendMessageW(window_, CB_GETCURSEL, 0, 0);
    return index == CB_ERR ? -1 : static_cast<int>(index);
}

void TComboBox::SetItemIndex(int index) {
    const LRESULT count = SendMessageW(window_, CB_GETCOUNT, 0, 0);
    // Passing -1 clears the selection. With 3 items, 2 selects the last and 3 selects nothing.
    SendMessageW(window_, CB_SETCURSEL, index >= 0 && index < count ? index : -1, 0);
}

// Hides the base method without being virtual: a call through a TControl reference sets only the
// plain window size.
void TComboBox::SetBounds(int left, int top, int width, int height) {
    // The window's own height includes the dropped-down list; the closed box is the selection
    // field plus a frame whose size the system decides: measure the frame, then give the field
    // what is left of the wanted height.
    TControl::SetBounds(left, top, width, height * 9);
    const auto closedHeight = [this] {
        RECT closed = {};
        GetWindowRect(window_, &closed);
        return static_cast<int>(closed.bottom - closed.top);
    };
    // Systems differ in what they count in the field's height: correct by what is measured.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // If 24 is wanted, 22 measured and the field is 16 high, the field becomes 18; the next
        // round measures again.
        const int difference = height - closedHeight();
        const auto itemHeight = static_cast<int>(SendMessageW(window_, CB_GETITEMHEIGHT, -1, 0));
        // Stops when the height fits or the field would shrink to nothing; the limit of three
        // rounds ends it on systems that never match exactly.
        if (difference == 0 || itemHeight + difference <= 0)
            break;
        // Index -1 addresses the selection field; other indexes mean list items.
        SendMessageW(window_, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), itemHeight + difference);
    }
}

// Created without WS_VISIBLE, unlike the other controls here, so it stays hidden until SetVisible.
TRzHotKeyEdit::TRzHotKeyEdit(HWND parent, int id)
    : TControl(parent, id, HOTKEY_CLASSW, L"", WS_TABSTOP, WS_EX_CLIENTEDGE) {
    // The window now holds this object's address, so the object must not move while the hook is in
    // place.
    SetWindowSubclass(window_, SubclassProc, 0, reinterpret_cast<DWORD_PTR>(this));
}

TRzHotKeyEdit::~TRzHotKeyEdit() {
    // The parent may have destroyed the window already. Removal needs the same procedure and id,
    // 0, as the installation.
    if (IsWindow(window_))
        RemoveWindowSubclass(window_, SubclassProc, 0);
}

uint16_t TRzHotKeyEdit::Value() const {
    // Ctrl+A reads as 0x0241: HOTKEYF_CONTROL (0x02) above the key code 0x41.
    return static_cast<uint16_t>(SendMessageW(window_, HKM_GETHOTKEY, 0, 0));
}

void TRzHotKeyEdit::SetValue(uint16_t value) {
    SendMessageW(window_, HKM_SETHOTKEY, value, 0);
}

void TRzHotKeyEdit::SetRules(WORD invalidCombinations, WORD replacementModifiers) {
    SendMessageW(window_, HKM_SETRULES, invalidCombinations, MAKELPARAM(replacementModifiers, 0));
}

LRESULT CALLBACK TRzHotKeyEdit::SubclassProc(HWND window, UINT message, WPARAM wParam,
                                             LPARAM lParam, UINT_PTR, DWORD_PTR self) {
    auto* edit = reinterpret_cast<TRzHotKeyEdit*>(self);
    try {
        // Entering: before the control has the focus, so no key press reaches it earlier.
        if (message == WM_SETFOCUS && edit->OnEnter)
            edit->OnEnter();
        const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
        // After the default handling, so the control has finished losing the focus when the
        // callback reads or changes it.
        if (message == WM_KILLFOCUS && edit->OnExit)
            edit->OnExit();
        return result;
    } catch (...) {
        // An exception must not travel through the system's message dispatch, so it is reported
        // here and the message counts as handled.
        Application().HandleException(window);
        return 0;
    }
}

TRzButtonEdit::TRzButtonEdit(HWND parent, int editId, int buttonId)
    : Edit(parent, editId, L"", false), Button(parent, buttonId, L"...", false) {
    // The button lies over the edit's right end: above it in z-order, and the edit does not
    // paint over it. It is reached by the mouse only, as the edit keeps the tab stop.
    SetWindowLongW(Button.Handle(), GWL_STYLE,
                   GetWindowLongW(Button.Handle(), GWL_STYLE) & ~WS_TABSTOP);
    SetWindowLongW(Edit.Handle(), GWL_STYLE,
                   GetWindowLongW(Edit.Handle(), GWL_STYLE) | WS_CLIPSIBLINGS);
    SetWindowPos(Button.Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TRzButtonEdit::SetBounds(const Bounds& edit, const Bounds& button) {
    Edit.SetBounds(edit.left, edit.top, edit.width, edit.height);
    Button.SetBounds(button.left, button.top, button.width, button.height);
    // The right margin is the high word; the 0 for the left is ignored because only EC_RIGHTMARGIN
    // is set. It equals the button's width, so text ends where the button begins.
    SendMessageW(Edit.Handle(), EM_SETMARGINS, EC_RIGHTMARGIN, MAKELPARAM(0, button.width));
}

void TRzButtonEdit::SetFont(HFONT font) {
    Edit.SetFont(font);
    Button.SetFont(font);
    // A new font resets the margins.
    RECT button = {};
    // The width is measured from the window, as the bounds given earlier are not stored.
    GetWindowRect(Button.Handle(), &button);
    SendMessageW(Edit.Handle(), EM_SETMARGINS, EC_RIGHTMARGIN,
                 MAKELPARAM(0, button.right - button.left));
}

// TTS_ALWAYSTIP shows tips even while the owner window is inactive; TTS_NOPREFIX keeps ampersands
// in the text.
TToolTip::TToolTip(HWND owner)
    : owner_(owner),
      window_(CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                              WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr,
                              GetModuleHandleW(nullptr), nullptr)) {
    // An owned window: destroyed with its owner.
    ThrowLastErrorIfNull(window_, "CreateWindowEx");
}

void TToolTip::AddTool(const TControl& control, const std::wstring& text) {
    std::wstring tip = text;  // the tooltip keeps a copy of its own
    TTTOOLINFOW tool = {};
    tool.cbSize = sizeof tool;
    // TTF_IDISHWND says the id is the control's handle, so its whole area is the tool.
    // TTF_SUBCLASS lets the tooltip watch the mouse itself, with no messages relayed by the form.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = owner_;
    tool.uId = reinterpret_cast<UINT_PTR>(control.Handle());
    tool.lpszText = tip.data();
    SendMessageW(window_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

}  // namespace quirtle
