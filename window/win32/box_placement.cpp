#include "window/win32/box_placement.h"

#include "window/window_position.h"

namespace harumo::win32 {

namespace {

// The window the next box stands beside, and the hook that places it there, for the box's thread.
thread_local std::optional<RECT> boxBeside;
thread_local HHOOK boxPlacer = nullptr;

// The work area of the monitor that holds most of rect, or the nearest one.
ScreenRect workAreaAt(const RECT& rect) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    return {work.left, work.top, work.right - work.left, work.bottom - work.top};
}

// The box's top-left corner beside the window, on the window's monitor.
POINT besideWindow(const RECT& window, const RECT& box) {
    const WindowPosition at = harumo::besideWindow(
        {window.left, window.top, window.right - window.left, window.bottom - window.top},
        box.right - box.left, box.bottom - box.top, workAreaAt(window));
    return POINT{at.left, at.top};
}

LRESULT CALLBACK placeBox(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE && boxBeside) {
        const auto box = reinterpret_cast<HWND>(wParam);
        RECT rect{};
        GetWindowRect(box, &rect);
        const POINT at = besideWindow(*boxBeside, rect);
        SetWindowPos(box, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        boxBeside.reset();  // the box's own dialogs go where the system puts them
    }
    return CallNextHookEx(boxPlacer, code, wParam, lParam);
}

}  // namespace

BoxBesideWindow::BoxBesideWindow(std::optional<RECT> window) {
    if (!window) {
        return;
    }
    boxBeside = window;
    hook_ = SetWindowsHookExW(WH_CBT, placeBox, nullptr, GetCurrentThreadId());
    boxPlacer = hook_;
}

BoxBesideWindow::~BoxBesideWindow() {
    boxBeside.reset();
    if (hook_ != nullptr) {
        UnhookWindowsHookEx(hook_);
        boxPlacer = nullptr;
    }
}

void keepOnItsScreen(HWND dialog) {
    RECT rect{};
    if (GetWindowRect(dialog, &rect) == 0) {
        return;
    }
    const WindowPosition at = keptOnScreen({rect.left, rect.top}, rect.right - rect.left,
                                           rect.bottom - rect.top, workAreaAt(rect));
    if (at.left != rect.left || at.top != rect.top) {
        SetWindowPos(dialog, nullptr, at.left, at.top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

}  // namespace harumo::win32
