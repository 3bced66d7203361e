#pragma once

#include <windows.h>

namespace harumo::win32 {

// A window procedure of the program's own put in front of a control's, the classic way: the one
// it replaced and the caller's data are kept by the program, keyed by the control. The common
// controls' subclassing keeps its record in a window property instead, which every message to the
// control then looks up, and under Wine each look-up is a round trip to the server: about a third
// of what a start asked of it. Controls of the window's thread only.
void hookControl(HWND control, WNDPROC procedure, DWORD_PTR data);

// What hookControl was given for the control.
DWORD_PTR hookDataOf(HWND control);

// The message handed on to the procedure the hook replaced.
LRESULT callUnhooked(HWND control, UINT message, WPARAM wParam, LPARAM lParam);

// WM_NCDESTROY, the control's last message: handed on, then the hook's record is freed.
LRESULT endHook(HWND control, WPARAM wParam, LPARAM lParam);

}  // namespace harumo::win32
