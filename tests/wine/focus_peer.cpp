// Another Windows program on the same desktop, to see where the keyboard focus is:
//   focus_peer.exe <left> <top>   opens a small window there and makes it the foreground window;
//                                 then prints "foreground=<title>" each time another window
//                                 becomes the foreground window ("foreground=" for none)
//   focus_peer.exe text <title>   prints "text=<hex of UTF-8>" of the text box of the window with
//                                 that title (notepad's), and ends
//   focus_peer.exe buttons        prints "button=<hex of UTF-8> <left> <top> <right> <bottom>",
//                                 caption and place on the screen, of each visible button of the
//                                 dialogs on the screen, in their order among the dialog's
//                                 controls, and ends
//   focus_peer.exe tips           prints "tip=<hex of UTF-8>" of each tooltip on the screen, and
//                                 ends
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr UINT_PTR WATCH_TIMER = 1;
constexpr wchar_t CLASS_NAME[] = L"FocusPeer";

std::string titleOf(HWND window) {
    if (window == nullptr) {
        return {};
    }
    wchar_t title[256] = {};
    GetWindowTextW(window, title, 256);
    char utf8[1024] = {};
    WideCharToMultiByte(CP_UTF8, 0, title, -1, utf8, sizeof(utf8), nullptr, nullptr);
    return utf8;
}

HWND lastForeground = reinterpret_cast<HWND>(-1);

LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER) {
        const HWND foreground = GetForegroundWindow();
        if (foreground != lastForeground) {
            lastForeground = foreground;
            std::printf("foreground=%s\n", titleOf(foreground).c_str());
            std::fflush(stdout);
        }
        return 0;
    }
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void printHex(const std::wstring& text) {
    std::string utf8(text.size() * 3 + 1, '\0');
    utf8.resize(static_cast<std::size_t>(
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(),
                            static_cast<int>(utf8.size()), nullptr, nullptr)));
    for (const char c : utf8) {
        std::printf("%02x", static_cast<unsigned char>(c));
    }
}

// WM_GETTEXT crosses processes for the system's controls.
std::wstring textOf(HWND control) {
    const auto length = static_cast<std::size_t>(SendMessageW(control, WM_GETTEXTLENGTH, 0, 0));
    std::wstring text(length + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        SendMessageW(control, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
    return text;
}

// What another program's text box holds.
int printText(const char* title) {
    wchar_t wide[256] = {};
    MultiByteToWideChar(CP_ACP, 0, title, -1, wide, 256);  // arguments come in the ANSI code page
    const HWND window = FindWindowW(nullptr, wide);
    const HWND box = window != nullptr ? FindWindowExW(window, nullptr, L"Edit", nullptr) : nullptr;
    if (box == nullptr) {
        return 1;
    }
    // GetWindowText would give another process's box its caption, not what it holds.
    std::printf("text=");
    printHex(textOf(box));
    std::printf("\n");
    return 0;
}

// A tooltip answers WM_GETTEXT with the text it shows.
BOOL CALLBACK printTip(HWND window, LPARAM) {
    wchar_t kind[64] = {};
    GetClassNameW(window, kind, 64);
    if (lstrcmpiW(kind, L"tooltips_class32") != 0 || IsWindowVisible(window) == 0) {
        return TRUE;
    }
    std::printf("tip=");
    printHex(textOf(window));
    std::printf("\n");
    return TRUE;
}

BOOL CALLBACK printButton(HWND control, LPARAM) {
    wchar_t kind[64] = {};
    GetClassNameW(control, kind, 64);
    if (lstrcmpiW(kind, L"Button") != 0 || IsWindowVisible(control) == 0) {
        return TRUE;
    }
    wchar_t caption[256] = {};
    GetWindowTextW(control, caption, 256);
    RECT place{};
    GetWindowRect(control, &place);
    std::printf("button=");
    printHex(caption);
    std::printf(" %ld %ld %ld %ld\n", place.left, place.top, place.right, place.bottom);
    return TRUE;
}

BOOL CALLBACK printDialogButtons(HWND window, LPARAM) {
    wchar_t kind[64] = {};
    GetClassNameW(window, kind, 64);
    if (lstrcmpW(kind, L"#32770") == 0 && IsWindowVisible(window) != 0) {
        EnumChildWindows(window, printButton, 0);
    }
    return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string{argv[1]} == "text") {
        return printText(argv[2]);
    }
    if (argc == 2 && std::string{argv[1]} == "buttons") {
        EnumWindows(printDialogButtons, 0);
        return 0;
    }
    if (argc == 2 && std::string{argv[1]} == "tips") {
        EnumWindows(printTip, 0);
        return 0;
    }
    if (argc != 3) {
        return 2;
    }
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = CLASS_NAME;
    RegisterClassW(&windowClass);
    const HWND window =
        CreateWindowExW(0, CLASS_NAME, L"focus peer", WS_OVERLAPPEDWINDOW, std::atoi(argv[1]),
                        std::atoi(argv[2]), 240, 120, nullptr, nullptr, instance, nullptr);
    if (window == nullptr) {
        return 1;
    }
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    SetTimer(window, WATCH_TIMER, 50, nullptr);
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
