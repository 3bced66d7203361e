// Another Windows program on the same clipboard:
//   clipboard_peer.exe hold <milliseconds>   keeps the clipboard open, as a slow program does, so
//                                           that no other program can open it; says "held"
//   clipboard_peer.exe show                 prints the bytes of CF_TEXT and of CF_UNICODETEXT as
//                                           hexadecimal lines "text=..." and "unicode=..."
//   clipboard_peer.exe restart-tray         what a tray that starts again does to harumo: its
//                                           icon is forgotten, then "TaskbarCreated" goes out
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

int restartTray() {
    const HWND harumo = FindWindowW(L"HarumoForm1", nullptr);
    if (harumo == nullptr) {
        return 1;
    }
    NOTIFYICONDATAW icon{};
    icon.cbSize = sizeof(icon);
    icon.hWnd = harumo;
    icon.uID = 1;
    if (Shell_NotifyIconW(NIM_DELETE, &icon) == 0) {
        return 1;
    }
    std::puts("forgotten");
    std::fflush(stdout);
    PostMessageW(harumo, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "hold") == 0) {
        return hold(argv[2]);
    }
    if (argc == 2 && std::strcmp(argv[1], "show") == 0) {
        return show();
    }
    if (argc == 2 && std::strcmp(argv[1], "restart-tray") == 0) {
        return restartTray();
    }
    return 2;
}
