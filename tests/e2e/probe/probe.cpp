// The end-to-end driver's eyes and hands inside the Wine desktop. One command per run; output
// is UTF-8, one JSON object per line.
//   windows                      every top-level window (and each dialog's texts)
//   metrics                      screen size and work area
//   monitors                     the virtual screen, then each monitor: its rectangle, work area
//                                whether it is the primary one, its device name
//   display-mode <device> <w> <h>  changes that monitor's resolution (ChangeDisplaySettingsEx)
//   cursor                       where the system has the pointer, in desktop coordinates
//   arrow                        the system's standard arrow as this program reads it: hotspot,
//                                and its mask's and colour bitmap's pixels (32-bit, rows from the
//                                top, as hex BGRA; no colour for a monochrome cursor)
//   click <hwnd> <control id>    BM_CLICK on a dialog button (1 = OK)
//   close <hwnd>                 posts WM_CLOSE
//   send <hwnd> <msg> <w> <l>    sends a message (numbers in C notation)
//   foreground <hwnd>            SetForegroundWindow; then prints the foreground window
//   keys <combo>...              SendInput, e.g. ctrl+alt+x, alt+snapshot, down, return; reports
//                                per combination whether all its keys were down together
//   atoms <name>...              GlobalFindAtomA for each name
//   clear-atoms <name>...        deletes those global atoms, however often they were added (they
//                                outlive programs that were killed)
//   hold-hotkey <mods> <vk>      registers a hotkey and keeps it until stdin closes
//   register-hotkey <mods> <vk>  tries to register and releases at once; prints the result
//   menu <caption>...            opens a popup menu with these captions at the cursor ("-" for a
//                                separator), for comparing pictures; closes on stdin EOF
//   pattern <x> <y> <w> <h> [max|fine] a window painting a known pattern (fine: flat panels of
//                                 1-4 pixel checks, stripes and grids); stays until stdin closes;
//                                 title=<hex of UTF-8> after them gives the window that title
//   hold-key <combo> <ms>        holds a combination as a held key does: the keys go down, the
//                                last one repeats (first after 500 ms, then every 33 ms) until
//                                the time is over, then all go up
//   presses <combo> <count> <ms> presses and releases a combination count times, each press
//                                starting ms milliseconds after the one before
//   record <file> [args...]      writes its own command line (UTF-8) to the file (a post-save
//                                command that tells what it was given)
//   record-line <file> [args...] adds its own command line (UTF-8) as a line at the end of the
//                                file (a post-save command that tells each run what it was given)
//   taskbar-created              broadcasts "TaskbarCreated", as the shell does when it restarts
//   end-session <pid>            log-off as Windows does it to every top-level window of the
//                                process: WM_QUERYENDSESSION to each, then WM_ENDSESSION with
//                                whether all agreed; prints each window's answer
//   load-library <name>          LoadLibraryW by that name; prints the path of what was loaded
//   modules <pid>                the base names of the DLLs (and the exe) the process has loaded
//   pattern-in <ms> <x> <y> <w> <h>  the pattern window, made hidden and reported at once, shown in
//                                front ms later (it says so); stays until stdin closes
//   topmost-pattern <x> <y> <w> <h>  the pattern in an always-on-top window without a frame;
//                                stays until stdin closes
//   veil [layered]               an always-on-top window over the whole virtual screen that shows
//                                nothing and takes no clicks (layered at alpha 0, and
//                                WS_EX_TRANSPARENT unless "layered"), as graphics-driver overlays
//                                are; stays until stdin closes
//   desktop                      Explorer's desktop as Windows has it and Wine lacks: a Progman
//                                window over the whole virtual screen holding the icons'
//                                SHELLDLL_DefView, and an empty WorkerW behind it, both at the
//                                bottom of the z-order; reports the Progman; stays until stdin
//                                closes
//   move <hwnd> <x> <y>          moves the window's top-left corner there, keeping its size
//   controls <hwnd>              the window's client size and focus, then each child window in
//                                z-order (tab order): class, id, text, rect in the window's
//                                client area, visible, enabled, style, check state, selected
//                                item and items of a drop-down list, value of a hotkey control
//   dpi                          the system dpi as a new program sees it
//   open-on-appear <folder> <copies> <count>  opens each new Quirtle_* file in the folder the
//                                moment its name appears (others may read, nobody may write) and
//                                copies what it read into the copies folder; a line per picture
// Started under another name than its own (as a stand-in for a program a setting names) and
// given none of these commands, the probe writes its command line to "<its own path>.cmdline.txt"
// and ends.
//   idle <pid>                   waits (up to 30 s) until the process first waits for input
//                                with nothing to do: its start-up is over
//   handled <pid>                waits (up to 30 s) until the desktop's process, which turns
//                                the X server's input into the system's, and then the process
//                                both wait with nothing to do, twice in a row: the input given
//                                before has been handled (under Wine a process counts as idle
//                                only while it waits on its message queue)
//   type <text>                  types the text as Unicode characters (SendInput)
//   clipboard-put <text>         empties the clipboard and puts the text on it (CF_UNICODETEXT)
//   clipboard-read <dib> <png>   writes the clipboard's CF_DIB and "PNG" bytes to those files
//                                (a format that is absent leaves its file absent); prints the
//                                formats on it and its text
//   clipboard-hold <ms> [combo]  opens the clipboard, reports, presses the combination if given
//                                (so the time counts from the press), keeps it open for that long
//   text <text> <ground> <ink>   the text drawn in the system's message font, ink RRGGBB on
//                                ground RRGGBB, in a box of its extent: width, height, and the
//                                pixels as hex RGB rows
//   terminate-on-file <pid> <pattern>  prints that it waits, then ends the process with
//                                TerminateProcess (as a task manager does) as soon as a file
//                                matching the pattern exists; prints whether it was done
//   record-seen <file> <class> <path>  a post-save command that writes what it finds as it
//                                starts: how many visible top-level windows of the class there
//                                are, and the size of the file at the path (-1 when missing)
//   attributes <path>...         GetFileAttributesW of each path, as Explorer and dir see the
//                                file (-1 when missing)
//   list-selection <hwnd>        the texts of the selected items of the first list view in the
//                                window (a file manager's folder view)
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string Utf8(const std::wstring& text) {
    if (text.empty())
        return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                      nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n,
                        nullptr, nullptr);
    return out;
}

std::wstring FromUtf8(const std::string& text) {
    if (text.empty())
        return {};
    const int n =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
    return out;
}

// Bytes given as hexadecimal digits, two a byte: any text survives the command line that way.
std::string FromHex(const char* hex) {
    std::string bytes;
    for (size_t i = 0; hex[i] && hex[i + 1]; i += 2)
        bytes += static_cast<char>(std::stoi(std::string(hex + i, 2), nullptr, 16));
    return bytes;
}

std::string Json(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buffer[8];
                    std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
                    out += buffer;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

std::wstring ClassOf(HWND window);

std::wstring WindowText(HWND window) {
    // The text the system keeps for the window, read without sending it a message, so a busy
    // program cannot hold the probe up. A tooltip keeps its tip apart and answers WM_GETTEXT.
    wchar_t buffer[4096] = {};
    if (ClassOf(window) == L"tooltips_class32") {
        SendMessageTimeoutW(window, WM_GETTEXT, std::size(buffer), reinterpret_cast<LPARAM>(buffer),
                            SMTO_ABORTIFHUNG, 2000, nullptr);
    } else {
        InternalGetWindowText(window, buffer, static_cast<int>(std::size(buffer)));
    }
    return buffer;
}

std::wstring ClassOf(HWND window) {
    wchar_t buffer[256] = {};
    GetClassNameW(window, buffer, std::size(buffer));
    return buffer;
}

std::wstring ProcessImage(DWORD pid) {
    std::wstring path;
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (process) {
        wchar_t buffer[MAX_PATH * 4] = {};
        DWORD size = std::size(buffer);
        if (QueryFullProcessImageNameW(process, 0, buffer, &size))
            path = buffer;
        CloseHandle(process);
    }
    return path;
}

std::string RectJson(HWND window) {
    RECT rect = {};
    GetWindowRect(window, &rect);
    // Formatted in one go: GCC 12 reports a false -Wrestrict on chains of string concatenation.
    char text[64];
    std::snprintf(text, sizeof text, "[%ld,%ld,%ld,%ld]", rect.left, rect.top, rect.right,
                  rect.bottom);
    return text;
}

BOOL CALLBACK CollectChild(HWND child, LPARAM param) {
    auto* out = reinterpret_cast<std::string*>(param);
    if (!out->empty())
        *out += ",";
    *out += "{\"id\":" + std::to_string(GetDlgCtrlID(child)) +
            ",\"class\":" + Json(Utf8(ClassOf(child))) +
            ",\"text\":" + Json(Utf8(WindowText(child))) +
            ",\"visible\":" + (IsWindowVisible(child) ? "true" : "false") +
            ",\"rect\":" + RectJson(child) + "}";
    return TRUE;
}

BOOL CALLBACK PrintWindow(HWND window, LPARAM) {
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    RECT rect = {};
    GetWindowRect(window, &rect);
    std::string children;
    const std::wstring cls = ClassOf(window);
    if (cls == L"#32770" || cls == L"Shell_TrayWnd") {
        EnumChildWindows(window, CollectChild, reinterpret_cast<LPARAM>(&children));
    }
    std::printf(
        "{\"hwnd\":%llu,\"pid\":%lu,\"image\":%s,\"class\":%s,\"title\":%s,\"visible\":%s,"
        "\"exstyle\":%lu,\"style\":%lu,\"rect\":[%ld,%ld,%ld,%ld],\"owner\":%llu,"
        "\"children\":[%s]}\n",
        static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(window)),
        static_cast<unsigned long>(pid), Json(Utf8(ProcessImage(pid))).c_str(),
        Json(Utf8(cls)).c_str(), Json(Utf8(WindowText(window))).c_str(),
        IsWindowVisible(window) ? "true" : "false",
        static_cast<unsigned long>(GetWindowLongW(window, GWL_EXSTYLE)),
        static_cast<unsigned long>(GetWindowLongW(window, GWL_STYLE)), rect.left, rect.top,
        rect.right, rect.bottom,
        static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(GetWindow(window, GW_OWNER))),
        children.c_str());
    return TRUE;
}

HWND ParseWindow(const char* text) {
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(std::strtoull(text, nullptr, 10)));
}

WORD KeyCode(const std::string& name) {
    static const std::map<std::string, WORD> names = {
        {"ctrl", VK_CONTROL}, {"alt", VK_MENU}, {"shift", VK_SHIFT},   {"snapshot", VK_SNAPSHOT},
        {"down", VK_DOWN},    {"up", VK_UP},    {"return", VK_RETURN}, {"escape", VK_ESCAPE},
        {"space", VK_SPACE},  {"tab", VK_TAB},  {"left", VK_LEFT},     {"right", VK_RIGHT},
        {"f4", VK_F4},        {"f5", VK_F5},
    };
    const auto found = names.find(name);
    if (found != names.end())
        return found->second;
    if (name.size() == 1)
        return static_cast<WORD>(std::toupper(static_cast<unsigned char>(name[0])));
    return static_cast<WORD>(std::strtoul(name.c_str(), nullptr, 0));
}

// "ctrl+alt+x" -> the keys in the order they go down.
std::vector<WORD> ComboKeys(const std::string& combo) {
    std::vector<WORD> keys;
    size_t start = 0;
    while (start <= combo.size()) {
        const size_t plus = combo.find('+', start);
        const size_t end = plus == std::string::npos ? combo.size() : plus;
        keys.push_back(KeyCode(combo.substr(start, end - start)));
        if (plus == std::string::npos)
            break;
        start = plus + 1;
    }
    return keys;
}

// Presses and releases a combination. Returns whether every key of it read down once the last
// one went down: a window of the desktop taking the focus resynchronises the modifiers with the
// X keyboard, where injected keys are not held, and can drop one in the middle of a combination.
bool SendCombo(const std::string& combo) {
    const std::vector<WORD> keys = ComboKeys(combo);
    auto input = [](WORD vk, bool up) {
        INPUT event = {};
        event.type = INPUT_KEYBOARD;
        event.ki.wVk = vk;
        event.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, 0));
        event.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        return event;
    };
    std::vector<INPUT> downs;
    for (WORD key : keys)
        downs.push_back(input(key, false));
    UINT sent = SendInput(static_cast<UINT>(downs.size()), downs.data(), sizeof(INPUT));
    bool whole = sent == downs.size();
    for (WORD key : keys)
        whole = whole && (GetAsyncKeyState(key) & 0x8000) != 0;
    std::vector<INPUT> ups;
    for (auto it = keys.rbegin(); it != keys.rend(); ++it)
        ups.push_back(input(*it, true));
    sent = SendInput(static_cast<UINT>(ups.size()), ups.data(), sizeof(INPUT));
    return whole && sent == ups.size();
}

void SendKey(WORD vk, bool up) {
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, 0));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &input, sizeof(INPUT));
}

// A held key: the keyboard repeats the last key's down event while it is held.
int HoldKey(const std::string& combo, DWORD milliseconds) {
    const std::vector<WORD> keys = ComboKeys(combo);
    for (WORD key : keys)
        SendKey(key, false);
    const DWORD begin = GetTickCount();
    DWORD next = begin + 500;
    while (GetTickCount() - begin < milliseconds) {
        if (static_cast<LONG>(GetTickCount() - next) >= 0) {
            SendKey(keys.back(), false);
            next += 33;
        }
        Sleep(5);
    }
    for (auto it = keys.rbegin(); it != keys.rend(); ++it)
        SendKey(*it, true);
    return 0;
}

// Presses that start at a fixed interval, however long each SendInput takes.
int Presses(const std::string& combo, int count, DWORD interval) {
    const DWORD begin = GetTickCount();
    for (int i = 0; i < count; ++i) {
        const DWORD due = begin + static_cast<DWORD>(i) * interval;
        while (static_cast<LONG>(GetTickCount() - due) < 0)
            Sleep(1);
        std::printf("{\"combo\":%s,\"whole\":%s}\n", Json(combo).c_str(),
                    SendCombo(combo) ? "true" : "false");
    }
    return 0;
}

// Stays alive, pumping messages, until stdin reaches its end (the driver closes it).
void PumpUntilStdinCloses() {
    const DWORD threadId = GetCurrentThreadId();
    std::thread watcher([threadId] {
        char buffer[64];
        while (std::fread(buffer, 1, sizeof buffer, stdin) > 0) {
        }
        PostThreadMessageW(threadId, WM_QUIT, 0, 0);
    });
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    watcher.join();
}

// "pattern ... fine": flat panels of fine 1-4 pixel patterns (checks, stripes, grids), as
// toolbars, dithered backgrounds and dialogs have, instead of the colour-per-pixel pattern.
bool finePatterns = false;

COLORREF FinePatternColour(int x, int y) {
    static const COLORREF pairs[][2] = {{RGB(255, 255, 255), RGB(192, 192, 192)},
                                        {RGB(240, 240, 240), RGB(0, 120, 215)},
                                        {RGB(0, 99, 177), RGB(0, 80, 150)}};
    const COLORREF* pair = pairs[(y / 48) % 3];
    bool on = false;
    switch ((x / 64) % 5) {
        case 0:
            on = false;
            break;
        case 1:
            on = ((x + y) & 1) != 0;
            break;
        case 2:
            on = ((x >> 1) & 1) != 0;
            break;
        case 3:
            on = (y / 3) % 2 != 0;
            break;
        default:
            on = x % 4 == 0 || y % 4 == 0;
            break;
    }
    return pair[on ? 1 : 0];
}

// The known pattern: a colour for each client pixel, different in every channel and position.
COLORREF PatternColour(int x, int y) {
    if (finePatterns) {
        return FinePatternColour(x, y);
    }
    return RGB((x * 7 + y * 3) & 0xFF, (x * 2 + y * 5 + 40) & 0xFF, ((x ^ y) * 3 + 90) & 0xFF);
}

LRESULT CALLBACK PatternProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        RECT client;
        GetClientRect(window, &client);
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = client.right;
        info.bmiHeader.biHeight = -client.bottom;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        std::vector<DWORD> pixels(static_cast<size_t>(client.right) * client.bottom);
        for (int y = 0; y < client.bottom; ++y) {
            for (int x = 0; x < client.right; ++x) {
                const COLORREF c = PatternColour(x, y);
                pixels[static_cast<size_t>(y) * client.right + x] =
                    (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
            }
        }
        SetDIBitsToDevice(dc, 0, 0, client.right, client.bottom, 0, 0, 0, client.bottom,
                          pixels.data(), &info, DIB_RGB_COLORS);
        EndPaint(window, &paint);
        return 0;
    }
    if (message == WM_DESTROY)
        PostQuitMessage(0);
    return DefWindowProcW(window, message, wParam, lParam);
}

// Prints a shown window's handle and rectangle, then keeps it until stdin closes.
int ReportAndKeep(HWND window) {
    RECT rect;
    GetWindowRect(window, &rect);
    std::printf("{\"hwnd\":%llu,\"rect\":[%ld,%ld,%ld,%ld]}\n",
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(window)), rect.left,
                rect.top, rect.right, rect.bottom);
    std::fflush(stdout);
    PumpUntilStdinCloses();
    return 0;
}

HWND MakePatternWindow(int x, int y, int w, int h, const std::wstring& title = L"Pattern") {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = PatternProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"QuirtlePattern";
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    RegisterClassW(&windowClass);
    return CreateWindowExW(0, L"QuirtlePattern", title.c_str(), WS_OVERLAPPEDWINDOW, x, y, w, h,
                           nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

int Pattern(int argc, char** argv) {
    const bool maximize = argc > 6 && std::string(argv[6]) == "max";
    finePatterns = argc > 6 && std::string(argv[6]) == "fine";
    std::wstring title = L"Pattern";
    for (int i = 6; i < argc; ++i) {
        if (std::strncmp(argv[i], "title=", 6) == 0)
            title = FromUtf8(FromHex(argv[i] + 6));
    }
    HWND window = MakePatternWindow(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]),
                                    std::atoi(argv[5]), title);
    ShowWindow(window, maximize ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
    UpdateWindow(window);
    SetForegroundWindow(window);
    return ReportAndKeep(window);
}

// "pattern-in": the window made hidden and reported at once, then shown in front ms later (a
// window the user opens while a capture waits).
int PatternIn(char** argv) {
    HWND window = MakePatternWindow(std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]),
                                    std::atoi(argv[6]));
    RECT rect;
    GetWindowRect(window, &rect);
    std::printf("{\"hwnd\":%llu,\"rect\":[%ld,%ld,%ld,%ld]}\n",
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(window)), rect.left,
                rect.top, rect.right, rect.bottom);
    std::fflush(stdout);
    Sleep(static_cast<DWORD>(std::atoi(argv[2])));
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    SetForegroundWindow(window);
    std::printf("{\"shown\":true}\n");
    std::fflush(stdout);
    PumpUntilStdinCloses();
    return 0;
}

int Menu(int argc, char** /*argv: the captions are read wide*/) {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"QuirtleMenuOwner";
    RegisterClassW(&windowClass);
    HWND owner = CreateWindowExW(WS_EX_TOOLWINDOW, L"QuirtleMenuOwner", L"", WS_POPUP, 0, 0, 0, 0,
                                 nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    // The captions come from the wide command line: the narrow argv is in the ANSI code page.
    int wideCount = 0;
    LPWSTR* wideArgs = CommandLineToArgvW(GetCommandLineW(), &wideCount);
    HMENU menu = CreatePopupMenu();
    for (int i = 2; i < argc && i < wideCount; ++i) {
        const std::wstring caption = wideArgs[i];
        if (caption == L"-") {
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        } else {
            AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(i), caption.c_str());
        }
    }
    LocalFree(wideArgs);
    POINT cursor;
    GetCursorPos(&cursor);
    SetForegroundWindow(owner);
    std::printf("{\"menu\":\"open\"}\n");
    std::fflush(stdout);
    const int chosen =
        TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD,
                       cursor.x, cursor.y, 0, owner, nullptr);
    std::printf("{\"chosen\":%d}\n", chosen);
    DestroyMenu(menu);
    DestroyWindow(owner);
    return 0;
}

int HoldHotkey(const char* mods, const char* vk) {
    const UINT modifiers = static_cast<UINT>(std::strtoul(mods, nullptr, 0));
    const UINT key = static_cast<UINT>(std::strtoul(vk, nullptr, 0));
    const BOOL held = RegisterHotKey(nullptr, 1, modifiers, key);
    std::printf("{\"held\":%s,\"error\":%lu}\n", held ? "true" : "false",
                static_cast<unsigned long>(held ? 0 : GetLastError()));
    std::fflush(stdout);
    if (held)
        PumpUntilStdinCloses();
    return held ? 0 : 1;
}

int TopmostPattern(char** argv) {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = PatternProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"QuirtleTopmostPattern";
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    RegisterClassW(&windowClass);
    HWND window =
        CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, L"QuirtleTopmostPattern", L"Topmost",
                        WS_POPUP, std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]),
                        std::atoi(argv[5]), nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ShowWindow(window, SW_SHOWNOACTIVATE);
    UpdateWindow(window);
    return ReportAndKeep(window);
}

int Veil(bool layeredOnly) {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"QuirtleVeil";
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(
        WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_LAYERED | (layeredOnly ? 0 : WS_EX_TRANSPARENT),
        L"QuirtleVeil", L"Veil", WS_POPUP, GetSystemMetrics(SM_XVIRTUALSCREEN),
        GetSystemMetrics(SM_YVIRTUALSCREEN), GetSystemMetrics(SM_CXVIRTUALSCREEN),
        GetSystemMetrics(SM_CYVIRTUALSCREEN), nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    SetLayeredWindowAttributes(window, 0, 0, LWA_ALPHA);
    ShowWindow(window, SW_SHOWNOACTIVATE);
    UpdateWindow(window);
    return ReportAndKeep(window);
}

HWND DesktopWindow(const wchar_t* className, HWND parent) {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = className;
    windowClass.hbrBackground = GetSysColorBrush(COLOR_DESKTOP);
    RegisterClassW(&windowClass);
    const bool child = parent != nullptr;
    return CreateWindowExW(
        child ? 0 : WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, className, L"",
        child ? WS_CHILD | WS_VISIBLE : WS_POPUP, child ? 0 : GetSystemMetrics(SM_XVIRTUALSCREEN),
        child ? 0 : GetSystemMetrics(SM_YVIRTUALSCREEN), GetSystemMetrics(SM_CXVIRTUALSCREEN),
        GetSystemMetrics(SM_CYVIRTUALSCREEN), parent, nullptr, GetModuleHandleW(nullptr), nullptr);
}

int Desktop() {
    HWND workerW = DesktopWindow(L"WorkerW", nullptr);
    HWND progman = DesktopWindow(L"Progman", nullptr);
    DesktopWindow(L"SHELLDLL_DefView", progman);
    for (HWND window : {progman, workerW}) {
        SetWindowPos(window, HWND_BOTTOM, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        UpdateWindow(window);
    }
    return ReportAndKeep(progman);
}

std::wstring ControlText(HWND control) {
    wchar_t buffer[4096] = {};
    SendMessageTimeoutW(control, WM_GETTEXT, std::size(buffer), reinterpret_cast<LPARAM>(buffer),
                        SMTO_ABORTIFHUNG, 2000, nullptr);
    return buffer;
}

LRESULT Ask(HWND control, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    DWORD_PTR result = 0;
    SendMessageTimeoutW(control, message, wParam, lParam, SMTO_ABORTIFHUNG, 2000, &result);
    return static_cast<LRESULT>(result);
}

struct ControlsOf {
    HWND top;
};

BOOL CALLBACK PrintControl(HWND child, LPARAM param) {
    const HWND top = reinterpret_cast<ControlsOf*>(param)->top;
    RECT screen = {};
    GetWindowRect(child, &screen);
    RECT rect = screen;
    MapWindowPoints(nullptr, top, reinterpret_cast<POINT*>(&rect), 2);
    const std::wstring cls = ClassOf(child);
    std::string extra;
    if (cls == L"Button") {
        extra += ",\"check\":" + std::to_string(Ask(child, BM_GETCHECK));
    } else if (cls == L"ComboBox") {
        const LRESULT count = Ask(child, CB_GETCOUNT);
        std::string items;
        for (LRESULT i = 0; i < count; ++i) {
            wchar_t item[512] = {};
            if (Ask(child, CB_GETLBTEXTLEN, static_cast<WPARAM>(i)) < 500)
                Ask(child, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item));
            if (i)
                items += ',';
            items += Json(Utf8(item));
        }
        extra += ",\"selected\":" + std::to_string(Ask(child, CB_GETCURSEL)) + ",\"items\":[" +
                 items + "]";
    } else if (cls == L"msctls_hotkey32") {
        extra += ",\"hotkey\":" + std::to_string(Ask(child, 0x0402 /* HKM_GETHOTKEY */));
    }
    std::printf(
        "{\"id\":%d,\"class\":%s,\"text\":%s,\"rect\":[%ld,%ld,%ld,%ld],"
        "\"screen\":[%ld,%ld,%ld,%ld],\"visible\":%s,\"enabled\":%s,\"style\":%lu,"
        "\"parent\":%llu%s}\n",
        GetDlgCtrlID(child), Json(Utf8(cls)).c_str(), Json(Utf8(ControlText(child))).c_str(),
        rect.left, rect.top, rect.right, rect.bottom, screen.left, screen.top, screen.right,
        screen.bottom, IsWindowVisible(child) ? "true" : "false",
        IsWindowEnabled(child) ? "true" : "false",
        static_cast<unsigned long>(GetWindowLongW(child, GWL_STYLE)),
        static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(GetParent(child))),
        extra.c_str());
    return TRUE;
}

int Controls(HWND top) {
    RECT client = {};
    GetClientRect(top, &client);
    GUITHREADINFO thread = {};
    thread.cbSize = sizeof thread;
    GetGUIThreadInfo(GetWindowThreadProcessId(top, nullptr), &thread);
    std::printf("{\"client\":[%ld,%ld],\"focus\":%d,\"active\":%s}\n", client.right, client.bottom,
                thread.hwndFocus ? GetDlgCtrlID(thread.hwndFocus) : 0,
                thread.hwndActive == top ? "true" : "false");
    ControlsOf param{top};
    EnumChildWindows(top, PrintControl, reinterpret_cast<LPARAM>(&param));
    return 0;
}

// Opens the clipboard, trying for a few seconds while another program holds it.
bool OpenClipboardPatiently() {
    for (int i = 0; i < 200; ++i) {
        if (OpenClipboard(nullptr))
            return true;
        Sleep(25);
    }
    return false;
}

int ClipboardPut(const char* text) {
    const std::wstring wide(text, text + std::strlen(text));
    if (!OpenClipboardPatiently())
        return 1;
    EmptyClipboard();
    const size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    std::memcpy(GlobalLock(memory), wide.c_str(), bytes);
    GlobalUnlock(memory);
    const bool put = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    CloseClipboard();
    std::printf("{\"put\":%s}\n", put ? "true" : "false");
    return put ? 0 : 1;
}

bool WriteGlobal(HANDLE data, const char* path) {
    if (!data)
        return false;
    const SIZE_T size = GlobalSize(data);
    const void* bytes = GlobalLock(data);
    FILE* out = std::fopen(path, "wb");
    if (out) {
        std::fwrite(bytes, 1, size, out);
        std::fclose(out);
    }
    GlobalUnlock(data);
    return out != nullptr;
}

int ClipboardRead(const char* dibPath, const char* pngPath) {
    if (!OpenClipboardPatiently())
        return 1;
    const UINT png = RegisterClipboardFormatW(L"PNG");
    std::string formats;
    for (UINT format = EnumClipboardFormats(0); format; format = EnumClipboardFormats(format)) {
        wchar_t name[128] = {};
        if (!GetClipboardFormatNameW(format, name, std::size(name)))
            std::swprintf(name, std::size(name), L"%u", format);
        if (!formats.empty())
            formats += ',';
        formats += Json(Utf8(name));
    }
    const bool dib = WriteGlobal(GetClipboardData(CF_DIB), dibPath);
    const bool pngWritten = WriteGlobal(GetClipboardData(png), pngPath);
    std::wstring text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        text = static_cast<const wchar_t*>(GlobalLock(data));
        GlobalUnlock(data);
    }
    CloseClipboard();
    std::printf("{\"formats\":[%s],\"dib\":%s,\"png\":%s,\"text\":%s}\n", formats.c_str(),
                dib ? "true" : "false", pngWritten ? "true" : "false", Json(Utf8(text)).c_str());
    return 0;
}

int ClipboardHold(DWORD ms, const char* combo) {
    if (!OpenClipboardPatiently())
        return 1;
    std::printf("{\"held\":%lu}\n", static_cast<unsigned long>(ms));
    std::fflush(stdout);
    if (combo)
        SendCombo(combo);
    Sleep(ms);
    CloseClipboard();
    std::printf("{\"released\":true}\n");
    return 0;
}

COLORREF ParseColour(const char* hex) {
    const unsigned long v = std::strtoul(hex, nullptr, 16);
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

// Drawn the way a program draws a label: the message font as the system gives it, the text
// with a transparent background over a filled box.
int DrawnText(const char* ground, const char* ink) {
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    const std::wstring text = count >= 3 ? wide[2] : L"";
    LocalFree(wide);
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        return 1;
    HFONT font = CreateFontIndirectW(&metrics.lfMessageFont);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ oldFont = SelectObject(dc, font);
    SIZE extent = {};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = extent.cx;
    info.bmiHeader.biHeight = -extent.cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    const RECT box{0, 0, extent.cx, extent.cy};
    HBRUSH brush = CreateSolidBrush(ParseColour(ground));
    FillRect(dc, &box, brush);
    DeleteObject(brush);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ParseColour(ink));
    TextOutW(dc, 0, 0, text.c_str(), static_cast<int>(text.size()));
    GdiFlush();
    std::string hex;
    const auto* pixels = static_cast<const uint8_t*>(bits);
    for (LONG i = 0; i < extent.cx * extent.cy; ++i) {
        char rgb[8];
        std::snprintf(rgb, sizeof rgb, "%02x%02x%02x", pixels[i * 4 + 2], pixels[i * 4 + 1],
                      pixels[i * 4]);
        hex += rgb;
    }
    std::printf("{\"width\":%ld,\"height\":%ld,\"rgb\":\"%s\"}\n", extent.cx, extent.cy,
                hex.c_str());
    SelectObject(dc, oldBitmap);
    SelectObject(dc, oldFont);
    DeleteObject(bitmap);
    DeleteObject(font);
    DeleteDC(dc);
    return 0;
}

}  // namespace

BOOL CALLBACK PrintMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM) {
    MONITORINFOEXW info = {};
    info.cbSize = sizeof info;
    GetMonitorInfoW(monitor, &info);
    const RECT& r = info.rcMonitor;
    const RECT& w = info.rcWork;
    std::printf(
        "{\"monitor\":[%ld,%ld,%ld,%ld],\"work\":[%ld,%ld,%ld,%ld],\"primary\":%s,"
        "\"device\":%s}\n",
        r.left, r.top, r.right, r.bottom, w.left, w.top, w.right, w.bottom,
        (info.dwFlags & MONITORINFOF_PRIMARY) ? "true" : "false",
        Json(Utf8(info.szDevice)).c_str());
    return TRUE;
}

// Changes one monitor's resolution the way a program (or the display settings) does; the
// system then tells every top-level window with WM_DISPLAYCHANGE.
int DisplayMode(const char* device, int width, int height) {
    const std::wstring name(device, device + std::strlen(device));
    DEVMODEW mode = {};
    mode.dmSize = sizeof mode;
    mode.dmPelsWidth = static_cast<DWORD>(width);
    mode.dmPelsHeight = static_cast<DWORD>(height);
    mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
    const LONG result = ChangeDisplaySettingsExW(name.c_str(), &mode, nullptr, 0, nullptr);
    std::printf("{\"changed\":%s,\"result\":%ld}\n",
                result == DISP_CHANGE_SUCCESSFUL ? "true" : "false", result);
    return 0;
}

int Monitors() {
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN), top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    std::printf("{\"virtual\":[%d,%d,%d,%d]}\n", left, top,
                left + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                top + GetSystemMetrics(SM_CYVIRTUALSCREEN));
    EnumDisplayMonitors(nullptr, nullptr, PrintMonitor, 0);
    return 0;
}

int BroadcastTaskbarCreated() {
    DWORD_PTR result = 0;
    SendMessageTimeoutW(HWND_BROADCAST, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0,
                        SMTO_ABORTIFHUNG, 5000, &result);
    std::printf("{\"broadcast\":true}\n");
    return 0;
}

BOOL CALLBACK CollectProcessWindow(HWND window, LPARAM param) {
    auto& wanted = *reinterpret_cast<std::pair<DWORD, std::vector<HWND>>*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid == wanted.first)
        wanted.second.push_back(window);
    return TRUE;
}

bool WaitIdle(DWORD pid, DWORD milliseconds) {
    HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, pid);
    const bool idle = process && WaitForInputIdle(process, milliseconds) == 0;
    if (process)
        CloseHandle(process);
    return idle;
}

// A message posted while the process handled the input (a box, a queued step) keeps it busy
// past the first idle moment: a second round after a short pause sees that.
int Handled(DWORD pid) {
    DWORD desktopPid = 0;
    GetWindowThreadProcessId(GetDesktopWindow(), &desktopPid);
    bool idle = true;
    for (int round = 0; round < 2 && idle; ++round) {
        if (round)
            Sleep(50);
        idle = (!desktopPid || WaitIdle(desktopPid, 30000)) && WaitIdle(pid, 30000);
    }
    std::printf("{\"idle\":%s}\n", idle ? "true" : "false");
    return 0;
}

int EndSession(DWORD pid) {
    std::pair<DWORD, std::vector<HWND>> windows{pid, {}};
    EnumWindows(CollectProcessWindow, reinterpret_cast<LPARAM>(&windows));
    constexpr LPARAM kLogOff = ENDSESSION_LOGOFF;
    bool allAgree = true;
    for (HWND window : windows.second) {
        DWORD_PTR answer = 0;
        const bool answered = SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, kLogOff,
                                                  SMTO_ABORTIFHUNG, 5000, &answer) != 0;
        std::printf("{\"hwnd\":%llu,\"answered\":%s,\"agrees\":%s}\n",
                    static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(window)),
                    answered ? "true" : "false", answer ? "true" : "false");
        allAgree = allAgree && answered && answer;
    }
    for (HWND window : windows.second) {
        DWORD_PTR ignored = 0;
        SendMessageTimeoutW(window, WM_ENDSESSION, allAgree, kLogOff, SMTO_ABORTIFHUNG, 5000,
                            &ignored);
    }
    std::printf("{\"ended\":%s,\"windows\":%zu}\n", allAgree ? "true" : "false",
                windows.second.size());
    return 0;
}

BOOL CALLBACK CountVisibleOfClass(HWND window, LPARAM param) {
    auto& wanted = *reinterpret_cast<std::pair<std::wstring, int>*>(param);
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    if (IsWindowVisible(window) && wanted.first == name)
        ++wanted.second;
    return TRUE;
}

int RecordSeen(const char* out, const char* windowClass, const char* path) {
    std::pair<std::wstring, int> visible{
        std::wstring(windowClass, windowClass + std::strlen(windowClass)), 0};
    EnumWindows(CountVisibleOfClass, reinterpret_cast<LPARAM>(&visible));
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    const long long size =
        GetFileAttributesExA(path, GetFileExInfoStandard, &data)
            ? (static_cast<long long>(data.nFileSizeHigh) << 32 | data.nFileSizeLow)
            : -1;
    FILE* file = std::fopen(out, "wb");
    if (!file)
        return 1;
    std::fprintf(file, "{\"visible\":%d,\"size\":%lld}\n", visible.second, size);
    std::fclose(file);
    return 0;
}

// A bitmap's pixels as 32-bit rows from the top: {"width":..,"height":..,"bgra":"<hex>"}.
std::string BitmapJson(HBITMAP bitmap) {
    BITMAP description = {};
    GetObjectW(bitmap, sizeof description, &description);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = description.bmWidth;
    info.bmiHeader.biHeight = -description.bmHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    std::vector<uint8_t> pixels(4 * static_cast<size_t>(description.bmWidth) *
                                static_cast<size_t>(description.bmHeight));
    HDC dc = CreateCompatibleDC(nullptr);
    GetDIBits(dc, bitmap, 0, static_cast<UINT>(description.bmHeight), pixels.data(), &info,
              DIB_RGB_COLORS);
    DeleteDC(dc);
    std::string hex;
    for (uint8_t byte : pixels) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02x", byte);
        hex += digits;
    }
    return "{\"width\":" + std::to_string(description.bmWidth) +
           ",\"height\":" + std::to_string(description.bmHeight) + ",\"bgra\":\"" + hex + "\"}";
}

// The standard arrow of this process: the pointer a picture shows where the pointer's own shape
// cannot be read.
int Arrow() {
    ICONINFO info = {};
    if (!GetIconInfo(LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)), &info))
        return 1;
    std::printf("{\"hotspot\":[%lu,%lu],\"mask\":%s,\"colour\":%s}\n", info.xHotspot, info.yHotspot,
                BitmapJson(info.hbmMask).c_str(),
                info.hbmColor ? BitmapJson(info.hbmColor).c_str() : "null");
    DeleteObject(info.hbmMask);
    if (info.hbmColor)
        DeleteObject(info.hbmColor);
    return 0;
}

int OpenOnAppear(const char* folder, const char* copies, int count);
int ListSelection(HWND window);
int ProcessModules(DWORD pid);

constexpr char kStartedLine[] = "probe started";

// A probe copied under another program's name records how it was started: true when it did.
bool RecordedAsStandIn() {
    wchar_t own[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, own, MAX_PATH);
    const std::wstring path = own;
    const std::wstring name = path.substr(path.find_last_of(L"\\/") + 1);
    if (CompareStringOrdinal(name.c_str(), -1, L"quirtle_probe.exe", -1, TRUE) == CSTR_EQUAL)
        return false;
    const HANDLE out = CreateFileW((path + L".cmdline.txt").c_str(), GENERIC_WRITE, 0, nullptr,
                                   CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out != INVALID_HANDLE_VALUE) {
        const std::string line = Utf8(GetCommandLineW());
        DWORD written = 0;
        WriteFile(out, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
        CloseHandle(out);
    }
    return true;
}

int main(int argc, char** argv) {
    // Told before any command acts: a run that ends without this line never reached its command,
    // so the driver may start it again whatever the command does.
    std::puts(kStartedLine);
    std::fflush(stdout);
    if (argc < 2)
        return RecordedAsStandIn() ? 0 : 2;
    const std::string command = argv[1];
    if (command == "windows") {
        EnumWindows(PrintWindow, 0);
        return 0;
    }
    if (command == "display-mode" && argc == 5)
        return DisplayMode(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
    if (command == "monitors")
        return Monitors();
    if (command == "cursor") {
        POINT pointer = {};
        GetCursorPos(&pointer);
        std::printf("{\"pos\":[%ld,%ld]}\n", pointer.x, pointer.y);
        return 0;
    }
    if (command == "arrow")
        return Arrow();
    if (command == "metrics") {
        RECT work = {};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        std::printf("{\"screen\":[%d,%d],\"workarea\":[%ld,%ld,%ld,%ld]}\n",
                    GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), work.left,
                    work.top, work.right, work.bottom);
        return 0;
    }
    if (command == "click" && argc == 4) {
        HWND button = GetDlgItem(ParseWindow(argv[2]), std::atoi(argv[3]));
        if (!button)
            return 1;
        PostMessageW(button, BM_CLICK, 0, 0);
        return 0;
    }
    if (command == "close" && argc == 3)
        return PostMessageW(ParseWindow(argv[2]), WM_CLOSE, 0, 0) ? 0 : 1;
    if (command == "foreground" && argc == 3) {
        SetForegroundWindow(ParseWindow(argv[2]));
        Sleep(100);
        std::printf(
            "{\"foreground\":%llu}\n",
            static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(GetForegroundWindow())));
        return 0;
    }
    if (command == "send" && argc == 6) {
        DWORD_PTR result = 0;
        SendMessageTimeoutW(ParseWindow(argv[2]),
                            static_cast<UINT>(std::strtoul(argv[3], nullptr, 0)),
                            static_cast<WPARAM>(std::strtoull(argv[4], nullptr, 0)),
                            static_cast<LPARAM>(std::strtoll(argv[5], nullptr, 0)),
                            SMTO_ABORTIFHUNG, 5000, &result);
        return 0;
    }
    if (command == "keys") {
        // "fg:<hwnd>" among the keys brings that window forward at that moment.
        for (int i = 2; i < argc; ++i) {
            if (std::strncmp(argv[i], "fg:", 3) == 0) {
                SetForegroundWindow(ParseWindow(argv[i] + 3));
                continue;
            }
            const bool whole = SendCombo(argv[i]);
            std::printf("{\"combo\":%s,\"whole\":%s}\n", Json(argv[i]).c_str(),
                        whole ? "true" : "false");
            std::fflush(stdout);
            Sleep(50);
        }
        return 0;
    }
    if (command == "atoms") {
        for (int i = 2; i < argc; ++i) {
            std::printf("{\"name\":%s,\"found\":%s}\n", Json(argv[i]).c_str(),
                        GlobalFindAtomA(argv[i]) ? "true" : "false");
        }
        return 0;
    }
    if (command == "clear-atoms") {
        for (int i = 2; i < argc; ++i) {
            for (int n = 0; n < 100000; ++n) {
                const ATOM atom = GlobalFindAtomA(argv[i]);
                if (!atom)
                    break;
                GlobalDeleteAtom(atom);
            }
        }
        return 0;
    }
    if (command == "hold-hotkey" && argc == 4)
        return HoldHotkey(argv[2], argv[3]);
    if (command == "register-hotkey" && argc == 4) {
        const BOOL ok =
            RegisterHotKey(nullptr, 2, static_cast<UINT>(std::strtoul(argv[2], nullptr, 0)),
                           static_cast<UINT>(std::strtoul(argv[3], nullptr, 0)));
        std::printf("{\"registered\":%s}\n", ok ? "true" : "false");
        if (ok)
            UnregisterHotKey(nullptr, 2);
        return 0;
    }
    if (command == "menu")
        return Menu(argc, argv);
    if (command == "record" && argc >= 3) {
        const std::string line = Utf8(GetCommandLineW());
        FILE* out = std::fopen(argv[2], "wb");
        if (!out)
            return 1;
        std::fwrite(line.data(), 1, line.size(), out);
        std::fclose(out);
        return 0;
    }
    if (command == "record-line" && argc >= 3) {
        const std::string line = Utf8(GetCommandLineW()) + "\n";
        FILE* out = std::fopen(argv[2], "ab");
        if (!out)
            return 1;
        std::fwrite(line.data(), 1, line.size(), out);
        std::fclose(out);
        return 0;
    }
    if (command == "pattern" && argc >= 6)
        return Pattern(argc, argv);
    if (command == "hold-key" && argc == 4)
        return HoldKey(argv[2], static_cast<DWORD>(std::strtoul(argv[3], nullptr, 10)));
    if (command == "presses" && argc == 5)
        return Presses(argv[2], std::atoi(argv[3]),
                       static_cast<DWORD>(std::strtoul(argv[4], nullptr, 10)));
    if (command == "taskbar-created")
        return BroadcastTaskbarCreated();
    if (command == "load-library" && argc == 3) {
        const std::wstring name(argv[2], argv[2] + std::strlen(argv[2]));
        const HMODULE module = LoadLibraryW(name.c_str());
        wchar_t path[MAX_PATH] = {};
        if (module)
            GetModuleFileNameW(module, path, MAX_PATH);
        std::printf("{\"loaded\":%s}\n", Json(Utf8(path)).c_str());
        return 0;
    }
    if (command == "modules" && argc == 3)
        return ProcessModules(static_cast<DWORD>(std::strtoul(argv[2], nullptr, 10)));
    if (command == "end-session" && argc == 3)
        return EndSession(static_cast<DWORD>(std::strtoul(argv[2], nullptr, 10)));
    if (command == "veil")
        return Veil(argc > 2 && std::string(argv[2]) == "layered");
    if (command == "desktop")
        return Desktop();
    if (command == "move" && argc == 5) {
        return SetWindowPos(ParseWindow(argv[2]), nullptr, std::atoi(argv[3]), std::atoi(argv[4]),
                            0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE)
                   ? 0
                   : 1;
    }
    if (command == "pattern-in" && argc == 7)
        return PatternIn(argv);
    if (command == "topmost-pattern" && argc == 6)
        return TopmostPattern(argv);
    if (command == "controls" && argc == 3)
        return Controls(ParseWindow(argv[2]));
    if (command == "type" && argc == 3) {
        int count = 0;
        LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
        const std::wstring text = count >= 3 ? wide[2] : L"";
        LocalFree(wide);
        for (const wchar_t c : text) {
            INPUT inputs[2] = {};
            for (INPUT& input : inputs) {
                input.type = INPUT_KEYBOARD;
                input.ki.wScan = c;
                input.ki.dwFlags = KEYEVENTF_UNICODE;
            }
            inputs[1].ki.dwFlags |= KEYEVENTF_KEYUP;
            SendInput(2, inputs, sizeof(INPUT));
            Sleep(20);
        }
        return 0;
    }
    if (command == "clipboard-put" && argc == 3)
        return ClipboardPut(argv[2]);
    if (command == "clipboard-read" && argc == 4)
        return ClipboardRead(argv[2], argv[3]);
    if (command == "clipboard-hold" && (argc == 3 || argc == 4))
        return ClipboardHold(static_cast<DWORD>(std::strtoul(argv[2], nullptr, 10)),
                             argc == 4 ? argv[3] : nullptr);
    if (command == "idle" && argc == 3) {
        const bool idle = WaitIdle(static_cast<DWORD>(std::strtoul(argv[2], nullptr, 10)), 30000);
        std::printf("{\"idle\":%s}\n", idle ? "true" : "false");
        return 0;
    }
    if (command == "handled" && argc == 3)
        return Handled(static_cast<DWORD>(std::strtoul(argv[2], nullptr, 10)));
    if (command == "text" && argc == 5)
        return DrawnText(argv[3], argv[4]);
    if (command == "terminate-on-file" && argc == 4) {
        const HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE,
                                           static_cast<DWORD>(std::strtoul(argv[2], nullptr, 10)));
        std::printf("{\"waiting\":%s}\n", process ? "true" : "false");
        std::fflush(stdout);
        for (;;) {
            WIN32_FIND_DATAA found;
            const HANDLE search = FindFirstFileA(argv[3], &found);
            if (search != INVALID_HANDLE_VALUE) {
                FindClose(search);
                break;
            }
            Sleep(1);
        }
        const bool done = process && TerminateProcess(process, 1) &&
                          WaitForSingleObject(process, 10000) == WAIT_OBJECT_0;
        if (process)
            CloseHandle(process);
        std::printf("{\"terminated\":%s}\n", done ? "true" : "false");
        return 0;
    }
    if (command == "record-seen" && argc == 5)
        return RecordSeen(argv[2], argv[3], argv[4]);
    if (command == "open-on-appear" && argc == 5)
        return OpenOnAppear(argv[2], argv[3], std::atoi(argv[4]));
    if (command == "attributes") {
        // The paths come from the wide command line: the narrow argv is in the ANSI code page.
        int count = 0;
        LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
        for (int i = 2; i < count; ++i) {
            const DWORD attributes = GetFileAttributesW(wide[i]);
            std::printf(
                "{\"path\":%s,\"attributes\":%lld}\n", Json(Utf8(wide[i])).c_str(),
                attributes == INVALID_FILE_ATTRIBUTES ? -1LL : static_cast<long long>(attributes));
        }
        LocalFree(wide);
        return 0;
    }
    if (command == "list-selection" && argc == 3)
        return ListSelection(ParseWindow(argv[2]));
    if (command == "gui-thread" && argc == 3) {
        // The input state of the thread that owns the window: in a menu's loop, and which window
        // has the mouse captured (a menu takes it when its loop starts, after it is shown).
        GUITHREADINFO info = {};
        info.cbSize = sizeof info;
        const DWORD thread = GetWindowThreadProcessId(ParseWindow(argv[2]), nullptr);
        const bool read = thread && GetGUIThreadInfo(thread, &info);
        std::printf("{\"read\":%s,\"in_menu\":%s,\"capture\":%llu}\n", read ? "true" : "false",
                    read && (info.flags & GUI_INMENUMODE) ? "true" : "false",
                    static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(info.hwndCapture)));
        return 0;
    }
    if (command == "dpi") {
        HDC screen = GetDC(nullptr);
        std::printf("{\"dpi\":%d}\n", GetDeviceCaps(screen, LOGPIXELSY));
        ReleaseDC(nullptr, screen);
        return 0;
    }
    return RecordedAsStandIn() ? 0 : 2;
}
