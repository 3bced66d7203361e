#include "window/win32/control_hook.h"

namespace harumo::win32 {

namespace {

struct Hook {
    WNDPROC unhooked;
    DWORD_PTR data;
};

Hook* hookOf(HWND control) {
    return reinterpret_cast<Hook*>(GetWindowLongPtrW(control, GWLP_USERDATA));
}

}  // namespace

void hookControl(HWND control, WNDPROC procedure, DWORD_PTR data) {
    auto* hook = new Hook{nullptr, data};
    SetWindowLongPtrW(control, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(hook));
    hook->unhooked = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure)));
    if (hook->unhooked == nullptr) {
        SetWindowLongPtrW(control, GWLP_USERDATA, 0);
        delete hook;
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
    Hook* hook = hookOf(control);
    if (hook == nullptr) {
        return DefWindowProcW(control, WM_NCDESTROY, wParam, lParam);
    }
    SetWindowLongPtrW(control, GWLP_USERDATA, 0);
    const LRESULT result = CallWindowProcW(hook->unhooked, control, WM_NCDESTROY, wParam, lParam);
    delete hook;
    return result;
}

}  // namespace harumo::win32
