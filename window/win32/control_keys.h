#pragma once

#include <windows.h>

#include <optional>

#include "window/key_map.h"
#include "window/keyboard_walk.h"

namespace harumo::win32 {

// What the buttons and the scratch box ask of the window: which control each one is, and what to
// do with the keys of the window's key map that reach further than the control itself.
class ControlKeysOwner {
public:
    virtual std::optional<FocusTarget> focusTargetOf(HWND control) const = 0;
    virtual KeyMode keyMode() const = 0;
    virtual void onKeyCommand(HWND from, const KeyCommand& command) = 0;
    virtual void onButtonFocused(HWND button) = 0;

    // A press on a button moved past the system's drag distance: no click comes of it.
    virtual void onDragOut(HWND button) = 0;
    // Each mouse move and button press or release on a button, before the button sees it: what
    // the button's tooltip goes by.
    virtual void onButtonMouseMessage(HWND button, UINT message, WPARAM wParam, LPARAM lParam) = 0;

protected:
    ~ControlKeysOwner() = default;
};

// A button of the window: pressed by the keys of the window's key map when it has the focus, by
// the mouse without taking the focus (the keyboard stays where it was, in this window or in another
// program), and handing the map's other keys to the owner. Its clicks reach its parent as
// BN_CLICKED, as the platform's own do.
void watchButton(HWND button, ControlKeysOwner& owner);

// The scratch box: its keys as the window's key map says (Ctrl+Tab types a tab). Its
// caret stops blinking after a few seconds without input, so that a window at rest never wakes.
void watchScratchBox(HWND edit, ControlKeysOwner& owner);

}  // namespace harumo::win32
