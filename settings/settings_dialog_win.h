#pragma once
// TForm2: the settings dialog. It reads the settings file through ReadIniInfo when it opens and
// writes it itself on OK; the main window reloads the file afterwards.
#include <windows.h>

#include <functional>
#include <memory>

#include "gui/controls_win.h"
#include "gui/dialog_form_win.h"
#include "gui/dpi_win.h"

namespace quirtle {

// What the owner does while one of the hotkey editors has the keyboard focus: the program's own
// hotkeys are released, so a combination it holds can be typed into the editor.
struct HotKeyEditorFocus {
    std::function<void()> Enter;  // an editor got the focus
    std::function<void()> Exit;   // it lost it
};

class TForm2 : public TDialogForm {
  public:
    // Creates the dialog (hidden) with its owner and fills it from the settings file.
    TForm2(HWND owner, HotKeyEditorFocus hotKeyEditorFocus);
    ~TForm2() override;

  protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    int DefaultButtonId() const override;
    void ModalLoopEnded() override;

  private:
    void CreateControls();
    // Sizes, positions and the font for the dpi, from the 96-dpi table.
    void ApplyLayout(UINT dpi);
    void CenterOnPrimaryScreen();

    void FormCreate();
    void UpdateCheckDefault();
    void BtnEditSavePathButtonClick();
    void BtnOKClick();
    void BtnCancelClick();
    void Command(int id);

    HotKeyEditorFocus hotKeyEditorFocus_;
    UINT dpi_ = USER_DEFAULT_SCREEN_DPI;
    unique_hfont font_;

    std::unique_ptr<TButton> BtnOK, BtnCancel;
    std::unique_ptr<TGroupBox> HotKeyGroup, GroupSave;
    std::unique_ptr<TRzHotKeyEdit> HotKeyFull, HotKeyActive, HotKeyRect;
    std::unique_ptr<TCheckBox> CheckDefault;
    std::unique_ptr<TEdit> EditFull, EditActive;
    std::unique_ptr<TLabel> LabelFull, LabelActive, LabelRect;
    std::unique_ptr<TRzButtonEdit> BtnEditSavePath;
    std::unique_ptr<TComboBox> ComPicFormat, ComNameFormat;
    std::unique_ptr<TLabel> LabelSavePath, LabelPicFormat, LabelNameFormat;
    std::unique_ptr<TToolTip> hints_;
};

}  // namespace quirtle
