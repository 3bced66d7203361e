// Another Windows program on the same clipboard:
//   clipboard_peer.exe hold <milliseconds>   keeps the clipboard open, as a slow program does, so
//                                           that no other program can open it; says "held"
//   clipboard_peer.exe show                 prints the bytes of CF_TEXT and of CF_UNICODETEXT as
//                                           hexadecimal lines "text=..." and "unicode=..."
//   clipboard_peer.exe restart-tray         what a tray that starts again does to harumo: its
//                                           icon is forgotten, then "TaskbarCreated" goes out
//   clipboard_peer.exe render-late <ms>     owns the clipboard with a text it renders only when
//                                           asked, and then hangs that long before it answers;
//                                           says "owned", "asked" when asked, and serves until
//                                           it is ended
//   clipboard_peer.exe empty-late <ms>      the same owner, which hangs that long instead when
//                                           the clipboard is emptied under it, and then says
//                                           "answered"
//   clipboard_peer.exe refuse-tray <ms> [restart]
//                                           a tray that refuses every icon for a while: says
//                                           "refusing", then "refused" for each request; with
//                                           restart, it first forgets harumo's icon and then
//                                           says "TaskbarCreated", as a tray that starts again
//   clipboard_peer.exe minimize             minimises harumo's window, as another program can
//   clipboard_peer.exe end-session          tells harumo's window that the session ends, as the
//                                           system does at a log-off, and says "ended" once
//                                           the window has handled it
//   clipboard_peer.exe add-icon             puts up a bare icon in harumo's name, as a busy tray
//                                           keeps one whose add it answered too late
#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int hold(const char* milliseconds) {
    if (OpenClipboard(nullptr) == 0) {
        return 1;
    }
    std::puts("held");
    std::fflush(stdout);
    Sleep(static_cast<DWORD>(std::strtoul(milliseconds, nullptr, 10)));
    CloseClipboard();
    return 0;
}

void showFormat(const char* name, UINT format, std::size_t unit) {
    std::printf("%s=", name);
    const HANDLE data = GetClipboardData(format);
    const auto* bytes =
        data != nullptr ? static_cast<const unsigned char*>(GlobalLock(data)) : nullptr;
    if (bytes != nullptr) {
        const std::size_t size = GlobalSize(data);
        for (std::size_t i = 0; i + unit <= size; i += unit) {
            bool nul = true;
            for (std::size_t j = 0; j < unit; ++j) {
                nul = nul && bytes[i + j] == 0;
            }
            if (nul) {
                break;
            }
            for (std::size_t j = 0; j < unit; ++j) {
                std::printf("%02x", bytes[i + j]);
            }
        }
        GlobalUnlock(data);
    }
    std::puts("");
}

int show() {
    if (OpenClipboard(nullptr) == 0) {
        return 1;
    }
    showFormat("text", CF_TEXT, 1);
    showFormat("unicode", CF_UNICODETEXT, 2);
    CloseClipboard();
    return 0;
}

bool forgetIcon(HWND harumo) {
    NOTIFYICONDATAW icon{};
    icon.cbSize = sizeof(icon);
    icon.hWnd = harumo;
    icon.uID = 1;
    return Shell_NotifyIconW(NIM_DELETE, &icon) != 0;
}

int restartTray() {
    const HWND harumo = FindWindowW(L"HarumoForm1", nullptr);
    if (harumo == nullptr || !forgetIcon(harumo)) {
        return 1;
    }
    std::puts("forgotten");
    std::fflush(stdout);
    PostMessageW(harumo, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
    return 0;
}

// The notification requests of every program reach the first window of the tray's class.
LRESULT CALLBACK refusingTray(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COPYDATA) {
        std::puts("refused");
        std::fflush(stdout);
        return FALSE;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

int refuseTray(const char* milliseconds, bool restart) {
    const HWND harumo = FindWindowW(L"HarumoForm1", nullptr);
    if (harumo == nullptr || (restart && !forgetIcon(harumo))) {
        return 1;
    }
    WNDCLASSW trayClass{};
    trayClass.lpfnWndProc = refusingTray;
    trayClass.hInstance = GetModuleHandleW(nullptr);
    trayClass.lpszClassName = L"Shell_TrayWnd";
    if (RegisterClassW(&trayClass) == 0 ||
        CreateWindowExW(0, trayClass.lpszClassName, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                        trayClass.hInstance, nullptr) == nullptr) {
        return 1;
    }
    std::puts("refusing");
    std::fflush(stdout);
    if (restart) {
        PostMessageW(harumo, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
    }
    SetTimer(nullptr, 0, static_cast<UINT>(std::strtoul(milliseconds, nullptr, 10)), nullptr);
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0 && message.message != WM_TIMER) {
        DispatchMessageW(&message);
    }
    return 0;
}

int addIcon() {
    NOTIFYICONDATAW icon{};
    icon.cbSize = sizeof(icon);
    icon.hWnd = FindWindowW(L"HarumoForm1", nullptr);
    icon.uID = 1;
    return icon.hWnd != nullptr && Shell_NotifyIconW(NIM_ADD, &icon) != 0 ? 0 : 1;
}

int minimize() {
    const HWND harumo = FindWindowW(L"HarumoForm1", nullptr);
    if (harumo == nullptr) {
        return 1;
    }
    ShowWindow(harumo, SW_MINIMIZE);
    return 0;
}

DWORD hangMs = 0;
UINT hangingMessage = WM_RENDERFORMAT;

LRESULT CALLBACK lateRendererProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROYCLIPBOARD && hangingMessage == WM_DESTROYCLIPBOARD) {
        Sleep(hangMs);  // a program that stops answering
        std::puts("answered");
        std::fflush(stdout);
        return 0;
    }
    if (message == WM_RENDERFORMAT && wParam == CF_UNICODETEXT) {
        if (hangingMessage == WM_RENDERFORMAT) {
            std::puts("asked");
            std::fflush(stdout);
            Sleep(hangMs);
        }
        static constexpr wchar_t LATE[] = L"late text";
        const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, sizeof(LATE));
        if (memory != nullptr) {
            std::memcpy(GlobalLock(memory), LATE, sizeof(LATE));
            GlobalUnlock(memory);
            SetClipboardData(CF_UNICODETEXT, memory);
        }
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

int renderLate(const char* milliseconds, UINT hangingIn) {
    hangMs = static_cast<DWORD>(std::strtoul(milliseconds, nullptr, 10));
    hangingMessage = hangingIn;
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = lateRendererProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"HarumoLateRenderer";
    RegisterClassW(&windowClass);
    const HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"", 0, 0, 0, 0, 0,
                                        HWND_MESSAGE, nullptr, windowClass.hInstance, nullptr);
    if (window == nullptr || OpenClipboard(window) == 0) {
        return 1;
    }
    EmptyClipboard();
    SetClipboardData(CF_UNICODETEXT, nullptr);
    CloseClipboard();
    std::puts("owned");
    std::fflush(stdout);
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        DispatchMessageW(&message);
    }
    return 0;
}

}  // namespace

int endSession() {
    const HWND harumo = FindWindowW(L"HarumoForm1", nullptr);
    if (harumo == nullptr) {
        return 1;
    }
    DWORD_PTR answer = 0;
    SendMessageTimeoutW(harumo, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_BLOCK, 30000,
                        &answer);
    SendMessageTimeoutW(harumo, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_BLOCK, 30000, &answer);
    std::puts("ended");
    std::fflush(stdout);
    return 0;
}

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "hold") == 0) {
        return hold(argv[2]);
    }
    if (argc == 2 && std::strcmp(argv[1], "show") == 0) {
        return show();
    }
    if (argc == 3 && std::strcmp(argv[1], "render-late") == 0) {
        return renderLate(argv[2], WM_RENDERFORMAT);
    }
    if (argc == 3 && std::strcmp(argv[1], "empty-late") == 0) {
        return renderLate(argv[2], WM_DESTROYCLIPBOARD);
    }
    if (argc == 2 && std::strcmp(argv[1], "restart-tray") == 0) {
        return restartTray();
    }
    if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "refuse-tray") == 0) {
        return refuseTray(argv[2], argc == 4 && std::strcmp(argv[3], "restart") == 0);
    }
    if (argc == 2 && std::strcmp(argv[1], "minimize") == 0) {
        return minimize();
    }
    if (argc == 2 && std::strcmp(argv[1], "end-session") == 0) {
        return endSession();
    }
    if (argc == 2 && std::strcmp(argv[1], "add-icon") == 0) {
        return addIcon();
    }
    return 2;
}
