#include "settings/settings_dialog_win.h"

#include <commctrl.h>
#include <objbase.h>
#include <shlobj.h>

#include <optional>

#include "text/ansi_exact_win.h"
#include "gui/application_win.h"
#include "language/ui_texts.h"
#include "system/com_apartment_win.h"
#include "system/ini_file.h"
#include "system/shell_owners_win.h"
#include "text/wide_text_win.h"
#include "settings/app_settings.h"
#include "settings/settings_dialog_layout.h"
#include "settings/settings_keys.h"
#include "settings/shortcut_codec.h"
#include "settings/shortcut_codec_hotkey_control.h"

namespace quirtle {
namespace {

namespace dc = dialog_control;

constexpr wchar_t kDialogClass[] = L"TForm2";
constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kDialogExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;

// Turns a table index into the id its window carries in messages: dc::BtnOK is index 0 but id 101.
// Both are plain integers, so mixing them up still compiles.
int IdOf(int control) {
    return kSettingsDialogLayout[static_cast<size_t>(control)].id;
}

}  // namespace

// The order of the steps matters: child controls need the window's handle, ApplyLayout reaches
// through the control pointers, centring reads the size ApplyLayout has set, and FormCreate fills
// controls that must exist by then.
TForm2::TForm2(HWND owner, HotKeyEditorFocus hotKeyEditorFocus)
    : hotKeyEditorFocus_(std::move(hotKeyEditorFocus)) {
    FormStyle style{kDialogClass, Texts().dialogCaption};
    style.style = kDialogStyle;
    style.exStyle = kDialogExStyle;
    style.owner = owner;
    CreateHandle(style);
    CreateControls();
    ApplyLayout(DpiOfWindow(Handle()));
    CenterOnPrimaryScreen();
    FormCreate();
}

// The window goes in the destructor's body, while the control objects, the font and the callbacks
// are still alive. As members they are destroyed only afterwards, so a message sent during the
// window's destruction does not find them gone.
TForm2::~TForm2() {
    DestroyHandle();
}

void TForm2::CreateControls() {
    const HWND self = Handle();
    const UiTexts& texts = Texts();
    // Creation order is tab order.
    BtnOK = std::make_unique<TButton>(self, IdOf(dc::BtnOK), texts.buttonOk, true);
    BtnCancel = std::make_unique<TButton>(self, IdOf(dc::BtnCancel), texts.buttonCancel, false);
    HotKeyGroup = std::make_unique<TGroupBox>(self, IdOf(dc::HotKeyGroup), texts.hotKeyGroup);
    HotKeyFull = std::make_unique<TRzHotKeyEdit>(self, IdOf(dc::HotKeyFull));
    HotKeyActive = std::make_unique<TRzHotKeyEdit>(self, IdOf(dc::HotKeyActive));
    HotKeyRect = std::make_unique<TRzHotKeyEdit>(self, IdOf(dc::HotKeyRect));
    CheckDefault = std::make_unique<TCheckBox>(self, IdOf(dc::CheckDefault), texts.checkDefault);
    EditFull = std::make_unique<TEdit>(self, IdOf(dc::EditFull), L"PrintScreen", true);
    EditActive = std::make_unique<TEdit>(self, IdOf(dc::EditActive), L"Alt+PrintScreen", true);
    LabelFull = std::make_unique<TLabel>(self, IdOf(dc::LabelFull), texts.labelFull);
    LabelActive = std::make_unique<TLabel>(self, IdOf(dc::LabelActive), texts.labelActive);
    LabelRect = std::make_unique<TLabel>(self, IdOf(dc::LabelRect), texts.labelRect);
    GroupSave = std::make_unique<TGroupBox>(self, IdOf(dc::GroupSave), texts.saveGroup);
    BtnEditSavePath =
        std::make_unique<TRzButtonEdit>(self, IdOf(dc::BtnEditSavePath), kBrowseButtonId);
    ComPicFormat = std::make_unique<TComboBox>(
        self, IdOf(dc::ComPicFormat),
        std::vector<std::wstring>(texts.picFormats.begin(), texts.picFormats.end()));
    ComNameFormat = std::make_unique<TComboBox>(
        self, IdOf(dc::ComNameFormat),
        std::vector<std::wstring>(texts.nameFormats.begin(), texts.nameFormats.end()));
    LabelSavePath = std::make_unique<TLabel>(self, IdOf(dc::LabelSavePath), texts.labelSavePath);
    LabelPicFormat = std::make_unique<TLabel>(self, IdOf(dc::LabelPicFormat), texts.labelPicFormat);
    LabelNameFormat =
        std::make_unique<TLabel>(self, IdOf(dc::LabelNameFormat), texts.labelNameFormat);

    // No modifier and Shift alone are not accepted: Ctrl+Alt is added to such a press.
    for (TRzHotKeyEdit* editor : {HotKeyFull.get(), HotKeyActive.get(), HotKeyRect.get()}) {
        editor->SetRules(HKCOMB_NONE | HKCOMB_S, HOTKEYF_CONTROL | HOTKEYF_ALT);
        // Either of the owner's callbacks may be empty, so it is tested at the moment of the call.
        // The lambdas hold this object's address, so it must not move while they are set.
        editor->OnEnter = [this] {
            if (hotKeyEditorFocus_.Enter)
                hotKeyEditorFocus_.Enter();
        };
        editor->OnExit = [this] {
            if (hotKeyEditorFocus_.Exit)
                hotKeyEditorFocus_.Exit();
        };
    }
    // The group boxes only frame the others: below them all, so that no control that clips its
    // siblings (the path box) is clipped away by them. They take no focus, so the tab order of
    // the others stays their creation order.
    HotKeyGroup->SendToBack();
    GroupSave->SendToBack();
    // These are starting states; FormCreate sets the check mark and both selections again.
    // HotKeyRect has no read-only twin and stays visible in default mode too.
    HotKeyRect->SetVisible(true);
    CheckDefault->SetChecked(true);
    ComPicFormat->SetItemIndex(0);
    ComNameFormat->SetItemIndex(0);
    hints_ = std::make_unique<TToolTip>(self);
    hints_->AddTool(*CheckDefault, texts.checkDefaultHint);
}

// Sets the font and rectangle of every control in the layout table, then sizes the window around
// them. Rectangles come from the 96 dpi table and not from the current bounds, so repeated
// resolution changes add up no rounding errors. The window's position is left to the caller.
void TForm2::ApplyLayout(UINT dpi) {
    dpi_ = dpi;
    const int scale = static_cast<int>(dpi);
    unique_hfont font = MessageFontForDpi(dpi, kDialogFontHeight);
    const auto place = [&](TControl& control, int index) {
        const PixelRect r = ScaledDialogClientRect(index, scale);
        control.SetFont(font.get());
        control.SetBounds(r.left, r.top, r.width, r.height);
    };
    place(*BtnOK, dc::BtnOK);
    place(*BtnCancel, dc::BtnCancel);
    place(*HotKeyGroup, dc::HotKeyGroup);
    place(*HotKeyFull, dc::HotKeyFull);
    place(*HotKeyActive, dc::HotKeyActive);
    place(*HotKeyRect, dc::HotKeyRect);
    place(*CheckDefault, dc::CheckDefault);
    place(*EditFull, dc::EditFull);
    place(*EditActive, dc::EditActive);
    place(*LabelFull, dc::LabelFull);
    place(*LabelActive, dc::LabelActive);
    place(*LabelRect, dc::LabelRect);
    place(*GroupSave, dc::GroupSave);
    place(*LabelSavePath, dc::LabelSavePath);
    place(*LabelPicFormat, dc::LabelPicFormat);
    place(*LabelNameFormat, dc::LabelNameFormat);
    for (auto [combo, index] : {std::pair{ComPicFormat.get(), int{dc::ComPicFormat}},
                                std::pair{ComNameFormat.get(), int{dc::ComNameFormat}}}) {
        const PixelRect r = ScaledDialogClientRect(index, scale);
        combo->SetFont(font.get());
        combo->SetBounds(r.left, r.top, r.width, r.height);
    }
    const PixelRect path = ScaledDialogClientRect(dc::BtnEditSavePath, scale);
    const PixelRect browse = ScaledBrowseButtonRect(scale);
    BtnEditSavePath->SetBounds({path.left, path.top, path.width, path.height},
                               {browse.left, browse.top, browse.width, browse.height});
    BtnEditSavePath->SetFont(font.get());
    // The controls use the new font from now on; the old one can go.
    font_ = std::move(font);

    // The layout fixes the client area, so the caption and borders for this dpi are added around
    // it. At 120 dpi the client area is 349 by 440.
    RECT client = {0, 0, ScaleForDpi(kDialogClientWidth, scale),
                   ScaleForDpi(kDialogClientHeight, scale)};
    const RECT frame = WindowRectForClient(client, kDialogStyle, kDialogExStyle, dpi);
    SetWindowPos(Handle(), nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The primary screen's origin is (0, 0), so half the spare space is already the position: a window
// 300 wide on a screen of 1920 starts at 810.
void TForm2::CenterOnPrimaryScreen() {
    RECT window = {};
    GetWindowRect(Handle(), &window);
    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    SetWindowPos(Handle(), nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - height) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm2::FormCreate() {
    const AppSettings settings = ReadIniInfo();
    CheckDefault->SetChecked(settings.DefaultHotKeyBoxChecked);
    HotKeyFull->SetValue(HotKeyValueFromShortCut(ParseShortCut(settings.FullScreen)));
    HotKeyActive->SetValue(HotKeyValueFromShortCut(ParseShortCut(settings.ActiveWindow)));
    HotKeyRect->SetValue(HotKeyValueFromShortCut(ParseShortCut(settings.Rectangle)));
    BtnEditSavePath->Edit.SetText(AnsiToWide(settings.SavePath));
    // No format named: no item selected, and OK writes -1.
    ComPicFormat->SetItemIndex(settings.PicFormat ? static_cast<int>(*settings.PicFormat) : -1);
    ComNameFormat->SetItemIndex(0);
    UpdateCheckDefault();
}

// Each of these two editors shares its rectangle with a read-only text, so one of the pair must be
// hidden. A hidden editor keeps its value and BtnOKClick still writes it, so the user's own
// shortcuts survive a spell in default mode.
void TForm2::UpdateCheckDefault() {
    const bool defaults = CheckDefault->Checked();
    for (TRzHotKeyEdit* editor : {HotKeyFull.get(), HotKeyActive.get()}) {
        editor->SetEnabled(!defaults);
        editor->SetVisible(!defaults);
    }
    EditFull->SetVisible(defaults);
    EditActive->SetVisible(defaults);
}

void TForm2::BtnEditSavePathButtonClick() {
    // The new dialog style needs COM initialized on this thread. Being declared first, this is
    // destroyed last, after the item list has been freed.
    ComApartment com;
    BROWSEINFOW browse = {};
    browse.hwndOwner = Handle();
    browse.lpszTitle = Texts().browseTitle;
    browse.ulFlags = BIF_NEWDIALOGSTYLE;
    const unique_item_list chosen(SHBrowseForFolderW(&browse));
    if (!chosen)
        return;  // cancelled
    wchar_t path[MAX_PATH + 1] = {};
    SHGetPathFromIDListW(chosen.get(), path);
    const std::wstring folder(path);
    // The settings file holds ANSI text, so a folder the code page cannot express is refused here
    // and the box keeps its former path.
    if (!WideToAnsiExact(folder)) {
        Application().MessageBox(Texts().unstorableBrowsedFolder + folder, Application().Title(),
                                 MB_OK | MB_ICONERROR);
        return;
    }
    BtnEditSavePath->Edit.SetText(folder);
}

// The path is checked before the file is opened for writing, so a refusal changes no key. The
// hotkeys are written in default mode as well, and the path exactly as shown; NormalizeSavePath
// adds a missing backslash when it is read.
void TForm2::BtnOKClick() {
    const std::wstring shownPath = BtnEditSavePath->Edit.Text();
    const std::optional<std::string> savePath = WideToAnsiExact(shownPath);
    if (!savePath) {
        // Nothing is written and the dialog stays, so the path can be corrected.
        ModalResult = mrNone;
        Application().MessageBox(Texts().unstorableSavePath + shownPath, Application().Title(),
                                 MB_OK | MB_ICONERROR);
        return;
    }
    TIniFile ini(SettingsFilePath());
    // A failed write raises and ends the writing at that key; the dialog still closes with OK.
    Write(ini, setting::isDefaultHotKey, CheckDefault->Checked() ? 1 : 0);
    Write(ini, setting::FullScreen, FormatShortCut(ShortCutFromHotKeyValue(HotKeyFull->Value())));
    Write(ini, setting::ActiveWindow,
          FormatShortCut(ShortCutFromHotKeyValue(HotKeyActive->Value())));
    Write(ini, setting::Rectangle, FormatShortCut(ShortCutFromHotKeyValue(HotKeyRect->Value())));
    Write(ini, setting::SavePath, *savePath);
    Write(ini, setting::PicFormat, ComPicFormat->ItemIndex());
    Write(ini, setting::NameFormat, ComNameFormat->ItemIndex());
    ModalResult = mrOk;
}

// There is nothing to undo, as edits stay in the controls until BtnOKClick writes them.
void TForm2::BtnCancelClick() {
    ModalResult = mrCancel;
}

int TForm2::DefaultButtonId() const {
    return IdOf(dc::BtnOK);
}

// Drops the lambdas set in CreateControls, so focus changes no longer reach the owner. They are
// set only during construction, so a further modal run of the same object would go unreported.
void TForm2::ModalLoopEnded() {
    // Hiding moves the focus away from an editor; the owner decides on its hotkeys itself now.
    for (TRzHotKeyEdit* editor : {HotKeyFull.get(), HotKeyActive.get(), HotKeyRect.get()}) {
        editor->OnEnter = nullptr;
        editor->OnExit = nullptr;
    }
}

void TForm2::Command(int id) {
    if (id == IdOf(dc::BtnOK)) {
        // BtnOKClick can take this back with mrNone to keep the dialog open, whereas an exception
        // from it leaves mrOk standing.
        ModalResult = mrOk;  // the button's own result comes first
        BtnOKClick();
    } else if (id == IdOf(dc::BtnCancel)) {
        BtnCancelClick();
    } else if (id == IdOf(dc::CheckDefault)) {
        UpdateCheckDefault();
    } else if (id == kBrowseButtonId) {
        BtnEditSavePathButtonClick();
    }
}

LRESULT TForm2::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            // BN_CLICKED is 0, which is also the high word of a menu command; only a control's
            // message carries a window handle in lParam.
            if (HIWORD(wParam) == BN_CLICKED && lParam != 0)
                Command(LOWORD(wParam));
            return 0;
        case WM_CTLCOLORSTATIC: {
            // The read-only texts of default mode have the scroll-bar colour as background.
            const auto control = reinterpret_cast<HWND>(lParam);
            // A read-only edit asks for its colours through the same message as a label, hence the
            // test by handle. The background colour covers the text itself and the returned brush
            // the rest of the box; the brush belongs to the system and must not be deleted.
            if (control == EditFull->Handle() || control == EditActive->Handle()) {
                const auto dc = reinterpret_cast<HDC>(wParam);
                SetBkColor(dc, GetSysColor(COLOR_SCROLLBAR));
                return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_SCROLLBAR));
            }
            return TDialogForm::HandleMessage(message, wParam, lParam);
        }
        case WM_DPICHANGED: {
            const auto* suggested = reinterpret_cast<const RECT*>(lParam);
            // The size comes from the layout and only the position from the suggested rectangle,
            // as ApplyLayout resizes without moving. The low word is the horizontal dpi, which
            // equals the vertical one.
            ApplyLayout(LOWORD(wParam));
            SetWindowPos(Handle(), nullptr, suggested->left, suggested->top, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
        default:
            return TDialogForm::HandleMessage(message, wParam, lParam);
    }
}

}  // namespace quirtle
