#pragma once
// The application object: the hidden application window, the title used by message boxes and
// error boxes, the main form, the message loop and the default error box.
#include <windows.h>

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "gui/error_box_queue.h"
#include "system/owners_win.h"

namespace quirtle {

class TForm;

class TApplication {
  public:
    TApplication();
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    HWND Handle() const { return window_.get(); }
    void Initialize();
    void SetTitle(const std::wstring& title);
    const std::wstring& Title() const { return title_; }

    // Takes the main form; the first form created this way is the main form.
    void SetMainForm(std::unique_ptr<TForm> form);
    TForm* MainForm() const { return mainForm_.get(); }
    bool ShowMainForm = true;

    // Pumps messages until Terminate; returns at once when there is no main form.
    void Run();
    void Terminate();
    bool Terminated() const { return terminated_; }

    // A modal message box. Its owner is the program's window in front when one is (the region
    // overlay, the settings dialog), so the box shows above it; else the application window.
    int MessageBox(const std::wstring& text, const std::wstring& caption, UINT flags);

    // The default error box: the message (with "." appended by the usual rule) under the
    // application title, with an error icon. Boxes never stack: while another box of the
    // program is up, or a modal dialog that the failure does not come from (source: the window
    // whose handler failed), the error waits and is shown as soon as nothing is in front any
    // more. An error already on screen or waiting adds no second box.
    void ShowException(const std::exception& error, HWND source = nullptr);
    // A failure the program reports itself, in the same queue and under the same title as the
    // default error box, with the given icon (MB_ICONWARNING, say).
    void ReportFailure(std::wstring text, UINT icon, HWND source = nullptr);
    // The same failure's box is on screen or waiting (texts compared as the queue compares them).
    bool FailureReported(const std::wstring& text) const { return errorBoxes_.Holds(text); }

    // Modal state, kept by ModalScope.
    bool InModal() const { return !modalWindows_.empty(); }
    bool MessageBoxUp() const { return messageBoxes_ > 0; }
    // Brings the newest modal box or dialog to the front (a second request for one that is up).
    void BringModalToFront() const;
    // Call from a catch block at a callback boundary: shows whatever is being handled.
    void HandleException(HWND source = nullptr) noexcept;
    // Shows the next waiting error when nothing is in front any more (a posted request).
    void ShowWaitingError();

  private:
    bool FromNewestModal(HWND source) const;
    void ShowErrorBox(const QueuedBox& box);
    void ModalEnded();

    unique_hwnd window_;
    std::wstring title_;
    std::unique_ptr<TForm> mainForm_;
    bool terminated_ = false;
    friend class ModalScope;
    std::vector<HWND> modalWindows_;  // null entries: message boxes
    int messageBoxes_ = 0;
    ErrorBoxQueue errorBoxes_;
};

// The one application object of the process.
TApplication& Application();

}  // namespace quirtle
