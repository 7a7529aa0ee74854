// Program entry: one copy per logon; the first copy runs the tray program until Exit.
#include <windows.h>
#include <commctrl.h>

#include "app/main_window_win.h"
#include "app/shell_texts.h"
#include "gui/application_win.h"
#include "language/ui_texts.h"
#include "settings/app_settings.h"
#include "system/com_apartment_win.h"
#include "system/dll_search_win.h"
#include "system/owners_win.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    using namespace quirtle;
    RestrictDllSearchToSystemFolder();
    // Before any shell call (the tray icon, the post-save command), for the whole run.
    const ComApartment com;
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_STANDARD_CLASSES | ICC_HOTKEY_CLASS};
    InitCommonControlsEx(&controls);

    // The language comes first: even a second copy speaks it.
    UseTexts(TextsForLanguage(ReadLanguageSetting()));
    TApplication& application = Application();
    if (!application.Handle()) {
        // Nothing can be shown or owned without it; say so instead of running without a window.
        MessageBoxW(nullptr, Texts().startFailureText, kApplicationTitle, MB_OK | MB_ICONERROR);
        return 1;
    }
    // Tool-window style before the application is initialised: no taskbar button, no Alt+Tab.
    const HWND applicationWindow = application.Handle();
    SetWindowLongA(applicationWindow, GWL_EXSTYLE,
                   GetWindowLongA(applicationWindow, GWL_EXSTYLE) | WS_EX_TOOLWINDOW);
    application.Initialize();
    application.SetTitle(kApplicationTitle);

    // The mutex is only a marker: its existence means a copy runs. The first copy keeps its
    // handle until the process ends.
    unique_handle instanceMarker(CreateMutexA(nullptr, FALSE, kInstanceMutexName));
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        MessageBoxW(nullptr, Texts().alreadyRunningText, Texts().alreadyRunningCaption,
                    MB_OK | MB_ICONERROR);
    } else {
        try {
            application.SetMainForm(TForm4::Create());
        } catch (...) {
            application.HandleException();
        }
        application.ShowMainForm = false;
    }
    application.Run();
    return 0;
}
