#include "window/win32/control_hook.h"

#include <unordered_map>

namespace harumo::win32 {

namespace {

struct Hook {
    WNDPROC unhooked;
    DWORD_PTR data;
};

// Kept on the program's side: setting a control's user data is a round trip to the window
// system (under Wine, to its server) for each of the sixty controls before the first picture.
// The controls live on the window's thread, which alone reaches this.
std::unordered_map<HWND, Hook>& hooks() {
    static std::unordered_map<HWND, Hook> kept;
    return kept;
}

const Hook* hookOf(HWND control) {
    const auto found = hooks().find(control);
    return found != hooks().end() ? &found->second : nullptr;
}

}  // namespace

void hookControl(HWND control, WNDPROC procedure, DWORD_PTR data) {
    const auto unhooked = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure)));
    if (unhooked != nullptr) {
        hooks().insert_or_assign(control, Hook{unhooked, data});
    }
}

DWORD_PTR hookDataOf(HWND control) {
    const Hook* hook = hookOf(control);
    return hook != nullptr ? hook->data : 0;
}

LRESULT callUnhooked(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
    const Hook* hook = hookOf(control);
    if (hook == nullptr) {
        return DefWindowProcW(control, message, wParam, lParam);
    }
    return CallWindowProcW(hook->unhooked, control, message, wParam, lParam);
}

LRESULT endHook(HWND control, WPARAM wParam, LPARAM lParam) {
    const auto found = hooks().find(control);
    if (found == hooks().end()) {
        return DefWindowProcW(control, WM_NCDESTROY, wParam, lParam);
    }
    const WNDPROC unhooked = found->second.unhooked;
    hooks().erase(found);
    return CallWindowProcW(unhooked, control, WM_NCDESTROY, wParam, lParam);
}

}  // namespace harumo::win32
