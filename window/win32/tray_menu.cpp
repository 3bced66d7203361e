#include "window/win32/tray_menu.h"

#include "window/win32/resource_ids.h"
#include "window/win32/ui_strings.h"

namespace harumo::win32 {

namespace {

constexpr UINT SHOW_ITEM = 1;
constexpr UINT QUIT_ITEM = 2;

}  // namespace

std::optional<TrayMenuChoice> runTrayMenu(HWND owner) {
    HMENU menu = CreatePopupMenu();
    if (menu == nullptr) {
        return std::nullopt;
    }
    AppendMenuW(menu, MF_STRING, SHOW_ITEM, uiText(IDS_TRAY_SHOW).c_str());
    AppendMenuW(menu, MF_STRING, QUIT_ITEM, uiText(IDS_TRAY_QUIT).c_str());
    SetMenuDefaultItem(menu, SHOW_ITEM, FALSE);
    POINT at{};
    GetCursorPos(&at);
    // A menu of a window that is not in front stays open when the user clicks elsewhere; the
    // message after it lets the menu close at once the next time (as the tray's docs ask).
    SetForegroundWindow(owner);
    const auto chosen = static_cast<UINT>(
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON | TPM_BOTTOMALIGN, at.x,
                       at.y, 0, owner, nullptr));
    PostMessageW(owner, WM_NULL, 0, 0);
    DestroyMenu(menu);
    switch (chosen) {
        case SHOW_ITEM:
            return TrayMenuChoice::Show;
        case QUIT_ITEM:
            return TrayMenuChoice::Quit;
        default:
            return std::nullopt;
    }
}

}  // namespace harumo::win32
