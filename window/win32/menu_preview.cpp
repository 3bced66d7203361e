#include "window/win32/menu_preview.h"

#include <algorithm>

#include "store/win32_text.h"
#include "window/win32/crlf_text.h"

namespace harumo::win32 {

namespace {

constexpr UINT_PTR PREVIEW_SUBCLASS_ID = 0x4D50;  // "MP"
constexpr UINT_PTR TOOL_ID = 1;
constexpr int GAP = 2;  // between the menu's edge and the tooltip

// The menu window that shows an item: the tooltip goes beside the whole menu, not over it.
RECT menuWindowAround(const RECT& item) {
    const POINT centre{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
    RECT around = item;
    if (const HWND menu = WindowFromPoint(centre); menu != nullptr) {
        static_cast<void>(GetWindowRect(menu, &around));
    }
    return around;
}

// Right of the menu where it fits, else left of it, else on the side with more room; never
// beyond the work area the menu is on.
POINT placeBeside(const RECT& item, SIZE tip) {
    const RECT menu = menuWindowAround(item);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromRect(&item, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& area = monitor.rcWork;
    const LONG right = menu.right + GAP;
    const LONG left = menu.left - GAP - tip.cx;
    LONG x = right;
    if (right + tip.cx > area.right) {
        x = left >= area.left || menu.left - area.left > area.right - menu.right ? left : right;
    }
    x = std::clamp(x, area.left, std::max(area.left, area.right - tip.cx));
    const LONG y = std::clamp(item.top, area.top, std::max(area.top, area.bottom - tip.cy));
    return POINT{x, y};
}

}  // namespace

MenuPreview::MenuPreview(HWND owner, HMENU earlier, UINT firstId,
                         const std::vector<std::string>& previews)
    : owner_{owner}, earlier_{earlier}, firstId_{firstId} {
    previews_.reserve(previews.size());
    for (const std::string& preview : previews) {
        previews_.push_back(withCrLf(widen(preview)));
    }
    if (previews_.empty()) {
        return;
    }
    tip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                           WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                           CW_USEDEFAULT, CW_USEDEFAULT, owner_, nullptr, nullptr, nullptr);
    if (tip_ == nullptr) {
        return;  // the menu works without its previews
    }
    // A width is what makes the control break lines at CR LF.
    SendMessageW(tip_, TTM_SETMAXTIPWIDTH, 0, GetSystemMetrics(SM_CXSCREEN));
    TTTOOLINFOW info = tool();
    info.uFlags = TTF_TRACK | TTF_ABSOLUTE;
    info.lpszText = const_cast<wchar_t*>(L"");
    SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    listening_ = SetWindowSubclass(owner_, &ownerProcedure, PREVIEW_SUBCLASS_ID,
                                   reinterpret_cast<DWORD_PTR>(this)) != FALSE;
}

MenuPreview::~MenuPreview() {
    if (listening_) {
        RemoveWindowSubclass(owner_, &ownerProcedure, PREVIEW_SUBCLASS_ID);
    }
    if (tip_ != nullptr) {
        DestroyWindow(tip_);
    }
}

LRESULT CALLBACK MenuPreview::ownerProcedure(HWND window, UINT message, WPARAM wParam,
                                             LPARAM lParam, UINT_PTR, DWORD_PTR self) {
    auto& preview = *reinterpret_cast<MenuPreview*>(self);
    switch (message) {
        case WM_MENUSELECT:
            preview.onMenuSelect(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HMENU>(lParam));
            break;
        case WM_EXITMENULOOP:
            preview.hide();
            break;
        default:
            break;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

// item is an identifier, or a position when the item opens a submenu; flags 0xFFFF with no menu:
// the menu has closed.
void MenuPreview::onMenuSelect(UINT item, UINT flags, HMENU menu) {
    const bool earlierText = menu == earlier_ && flags != 0xFFFF && (flags & MF_POPUP) == 0 &&
                             item >= firstId_ && item - firstId_ < previews_.size();
    if (earlierText) {
        show(item - firstId_);
    } else {
        hide();
    }
}

void MenuPreview::show(std::size_t index) {
    if (index == shown_) {
        return;
    }
    RECT item{};
    if (GetMenuItemRect(nullptr, earlier_, static_cast<UINT>(index), &item) == FALSE) {
        hide();
        return;
    }
    TTTOOLINFOW info = tool();
    info.lpszText = previews_[index].data();
    SendMessageW(tip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
    const auto size = static_cast<DWORD>(
        SendMessageW(tip_, TTM_GETBUBBLESIZE, 0, reinterpret_cast<LPARAM>(&info)));
    const POINT at = placeBeside(item, SIZE{LOWORD(size), HIWORD(size)});
    SendMessageW(tip_, TTM_TRACKPOSITION, 0, MAKELPARAM(at.x, at.y));
    SendMessageW(tip_, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&info));
    // Above the menu, which is topmost too.
    SetWindowPos(tip_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    shown_ = index;
}

void MenuPreview::hide() {
    if (tip_ == nullptr || shown_ == SIZE_MAX) {
        return;
    }
    TTTOOLINFOW info = tool();
    SendMessageW(tip_, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&info));
    shown_ = SIZE_MAX;
}

TTTOOLINFOW MenuPreview::tool() const {
    TTTOOLINFOW info{};
    info.cbSize = sizeof(info);
    info.hwnd = owner_;
    info.uId = TOOL_ID;
    return info;
}

}  // namespace harumo::win32
