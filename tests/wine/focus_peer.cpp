// Another Windows program on the same desktop, to see where the keyboard focus is:
//   focus_peer.exe <left> <top>   opens a small window there and makes it the foreground window;
//                                 then prints "foreground=<title>" each time another window
//                                 becomes the foreground window ("foreground=" for none)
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

}  // namespace

int main(int argc, char** argv) {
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
