#include "window/win32/control_keys.h"

#include <commctrl.h>

#include <utility>

#include "window/caret_rest.h"
#include "window/win32/accessible_annotations.h"
#include "window/win32/control_hook.h"
#include "window/win32/key_press.h"

namespace harumo::win32 {

namespace {

constexpr UINT_PTR CARET_REST_TIMER_ID = 0x4352;  // "CR"

ControlKeysOwner& ownerOf(DWORD_PTR refData) {
    return *reinterpret_cast<ControlKeysOwner*>(refData);
}

void notifyClicked(HWND button) {
    const int id = GetDlgCtrlID(button);
    SendMessageW(GetParent(button), WM_COMMAND,
                 MAKEWPARAM(static_cast<WORD>(id), static_cast<WORD>(BN_CLICKED)),
                 reinterpret_cast<LPARAM>(button));
}

bool pointerInside(HWND window, LPARAM position) {
    RECT client{};
    GetClientRect(window, &client);
    const POINT point{static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position))};
    return PtInRect(&client, point) != 0;
}

// The button the mouse pressed and holds captured; one at a time, as there is one mouse.
HWND pressedButton = nullptr;
POINT pressedAt{};  // where, in the button's client coordinates

bool pastDragDistance(LPARAM position) {
    const int dx = static_cast<short>(LOWORD(position)) - pressedAt.x;
    const int dy = static_cast<short>(HIWORD(position)) - pressedAt.y;
    return (dx < 0 ? -dx : dx) > GetSystemMetrics(SM_CXDRAG) / 2 ||
           (dy < 0 ? -dy : dy) > GetSystemMetrics(SM_CYDRAG) / 2;
}

// The platform's button takes the focus on a mouse press, which also activates its window and so
// takes the keyboard from the program the user works in. The press is followed here instead.
LRESULT onButtonMouse(HWND button, UINT message, WPARAM wParam, LPARAM lParam,
                      ControlKeysOwner& owner) {
    switch (message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            pressedButton = button;
            pressedAt =
                POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            SetCapture(button);
            SendMessageW(button, BM_SETSTATE, TRUE, 0);
            return 0;
        case WM_MOUSEMOVE:
            if (pressedButton == button && (wParam & MK_LBUTTON) != 0 && pastDragDistance(lParam)) {
                ReleaseCapture();  // WM_CAPTURECHANGED ends the press without a click
                owner.onDragOut(button);
                return 0;
            }
            if (pressedButton == button) {
                SendMessageW(button, BM_SETSTATE, pointerInside(button, lParam) ? TRUE : FALSE, 0);
            }
            return callUnhooked(button, message, wParam, lParam);
        case WM_LBUTTONUP:
            if (pressedButton != button) {
                return 0;
            }
            ReleaseCapture();  // WM_CAPTURECHANGED ends the press
            if (pointerInside(button, lParam)) {
                notifyClicked(button);
            }
            return 0;
        case WM_CAPTURECHANGED:
            if (pressedButton == button) {
                pressedButton = nullptr;
                SendMessageW(button, BM_SETSTATE, FALSE, 0);
            }
            return 0;
        default:
            return callUnhooked(button, message, wParam, lParam);
    }
}

// A key going down that the window took also types its character, which comes after it as
// WM_CHAR: that is dropped, so that a digit that chose a slot searches for nothing as well.
bool charOfKeyTaken = false;

// What the window's one key map makes of a key on a control (a key going down, or the character
// it types): the press and the tab are the control's to carry out, the rest the owner's.
LRESULT onKey(HWND control, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR refData) {
    ControlKeysOwner& owner = ownerOf(refData);
    const std::optional<FocusTarget> at = owner.focusTargetOf(control);
    if (!at) {
        return callUnhooked(control, message, wParam, lParam);
    }
    const KeyPress press =
        message == WM_CHAR ? charPressOf(wParam, lParam) : keyPressOf(wParam, lParam);
    const KeyCommand command = keyCommand(press, *at, owner.keyMode());
    if (message == WM_KEYDOWN) {
        charOfKeyTaken = command.action != KeyAction::Pass;
    }
    if (!carriedOutByControl(command.action)) {
        owner.onKeyCommand(control, command);
        return 0;
    }
    if (command.action == KeyAction::Pass) {
        return callUnhooked(control, message, wParam, lParam);
    }
    if (command.action == KeyAction::Press && IsWindowEnabled(control) != 0) {
        notifyClicked(control);
    } else if (command.action == KeyAction::TypeTab) {
        SendMessageW(control, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"\t"));
    }
    return 0;
}

LRESULT onChar(HWND control, WPARAM wParam, LPARAM lParam, DWORD_PTR refData) {
    if (std::exchange(charOfKeyTaken, false)) {
        return 0;
    }
    return onKey(control, WM_CHAR, wParam, lParam, refData);
}

bool isMouseButtonOrMove(UINT message) {
    switch (message) {
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP:
            return true;
        default:
            return false;
    }
}

LRESULT CALLBACK buttonProcedure(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
    const DWORD_PTR refData = hookDataOf(button);
    if (isMouseButtonOrMove(message)) {
        ownerOf(refData).onButtonMouseMessage(button, message, wParam, lParam);
    }
    switch (message) {
        case WM_KEYDOWN:
            return onKey(button, WM_KEYDOWN, wParam, lParam, refData);
        case WM_SYSKEYDOWN:
            // F10 is a system key: Shift+F10, the row menu's key, comes this way.
            if (wParam == VK_F10 && (GetKeyState(VK_SHIFT) & 0x8000) != 0) {
                return onKey(button, WM_KEYDOWN, wParam, lParam, refData);
            }
            return callUnhooked(button, message, wParam, lParam);
        case WM_CHAR:
            // Characters are for the type-ahead; a tab or a line break means nothing to a button.
            onChar(button, wParam, lParam, refData);
            return 0;
        case WM_KEYUP:
            // The platform's button presses on the release of Space; here the press came with
            // the key going down.
            return 0;
        case WM_SETFOCUS: {
            const LRESULT result = callUnhooked(button, message, wParam, lParam);
            ownerOf(refData).onButtonFocused(button);
            return result;
        }
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_LBUTTONUP:
        case WM_MOUSEMOVE:
        case WM_CAPTURECHANGED:
            return onButtonMouse(button, message, wParam, lParam, ownerOf(refData));
        case WM_NCPAINT:
            return 0;  // no frame: the system's painting of it would only fetch a device context
        case WM_GETOBJECT:
            tellAccessibleObjectAsked(button);
            return callUnhooked(button, message, wParam, lParam);
        case WM_NCDESTROY:
            return endHook(button, wParam, lParam);
        default:
            return callUnhooked(button, message, wParam, lParam);
    }
}

// The caret of the scratch box, hidden once it has rested long enough and shown at the next use.
bool caretResting = false;

void wakeCaret(HWND edit) {
    if (caretResting) {
        caretResting = false;
        ShowCaret(edit);
    }
    SetTimer(edit, CARET_REST_TIMER_ID, static_cast<UINT>(CARET_REST_AFTER.count()), nullptr);
}

void restCaret(HWND edit) {
    KillTimer(edit, CARET_REST_TIMER_ID);
    if (!caretResting && GetFocus() == edit) {
        caretResting = true;
        HideCaret(edit);
    }
}

bool isInput(UINT message) {
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
           (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST && message != WM_MOUSEMOVE);
}

LRESULT CALLBACK editProcedure(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
    const DWORD_PTR refData = hookDataOf(edit);
    if (isInput(message)) {
        wakeCaret(edit);
    }
    switch (message) {
        case WM_KEYDOWN:
            return onKey(edit, message, wParam, lParam, refData);
        case WM_CHAR:
            // The tab and the escape were dealt with as keys going down.
            if (wParam == L'\t' || wParam == 0x1B) {
                return 0;
            }
            return onChar(edit, wParam, lParam, refData);
        case WM_SETFOCUS: {
            const LRESULT result = callUnhooked(edit, message, wParam, lParam);
            caretResting = false;  // the box made a new caret, shown
            wakeCaret(edit);
            return result;
        }
        case WM_KILLFOCUS:
            KillTimer(edit, CARET_REST_TIMER_ID);
            caretResting = false;  // the box destroys its caret
            return callUnhooked(edit, message, wParam, lParam);
        case WM_TIMER:
            if (wParam == CARET_REST_TIMER_ID) {
                restCaret(edit);
                return 0;
            }
            return callUnhooked(edit, message, wParam, lParam);
        case WM_GETOBJECT:
            tellAccessibleObjectAsked(edit);
            return callUnhooked(edit, message, wParam, lParam);
        case WM_NCDESTROY:
            KillTimer(edit, CARET_REST_TIMER_ID);
            return endHook(edit, wParam, lParam);
        default:
            return callUnhooked(edit, message, wParam, lParam);
    }
}

}  // namespace

void watchButton(HWND button, ControlKeysOwner& owner) {
    hookControl(button, &buttonProcedure, reinterpret_cast<DWORD_PTR>(&owner));
}

void watchScratchBox(HWND edit, ControlKeysOwner& owner) {
    hookControl(edit, &editProcedure, reinterpret_cast<DWORD_PTR>(&owner));
}

}  // namespace harumo::win32
