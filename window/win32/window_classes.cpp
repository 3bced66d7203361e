#include "window/win32/window_classes.h"

#include "window/win32/accessible_annotations.h"
#include "window/win32/resource_ids.h"
#include "window/win32/system_failure.h"

namespace harumo::win32 {

namespace {

// A row container only holds its buttons: their notifications go to the window, which owns the
// rows. Everything else, including WM_SETCURSOR, DefWindowProc already passes up. It has no frame
// to paint: the system's painting of one would only fetch a device context, for each row.
LRESULT CALLBACK frame1Procedure(HWND frame, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_NCPAINT:
            return 0;
        case WM_COMMAND:
        case WM_DRAWITEM:
            return SendMessageW(GetParent(frame), message, wParam, lParam);
        case WM_GETOBJECT:
            tellAccessibleObjectAsked(frame);
            return DefWindowProcW(frame, message, wParam, lParam);
        default:
            return DefWindowProcW(frame, message, wParam, lParam);
    }
}

Result registered(const WNDCLASSEXW& windowClass) {
    if (RegisterClassExW(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        return shownSystemFailure(IDS_REASON_NO_WINDOW_CLASS);
    }
    return Result::success();
}

}  // namespace

Result registerWindowClasses(HINSTANCE instance, WNDPROC form1Procedure, HICON icon) {
    WNDCLASSEXW form1{};
    form1.cbSize = sizeof(form1);
    form1.lpfnWndProc = form1Procedure;
    form1.hInstance = instance;
    form1.hIcon = icon;
    form1.hIconSm = icon;
    form1.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    form1.lpszClassName = FORM1_CLASS;
    if (Result result = registered(form1); !result) {
        return result;
    }

    WNDCLASSEXW frame1{};
    frame1.cbSize = sizeof(frame1);
    frame1.lpfnWndProc = frame1Procedure;
    frame1.hInstance = instance;
    frame1.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    frame1.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    frame1.lpszClassName = FRAME1_CLASS;
    return registered(frame1);
}

}  // namespace harumo::win32
