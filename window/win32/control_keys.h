#pragma once

#include <windows.h>

#include "window/keyboard_walk.h"

namespace harumo::win32 {

// What the buttons and the scratch box hand to the window: the keys that move the focus or hide
// the window, and the moments the scratch box is used.
class ControlKeysOwner {
public:
    virtual void onWalkKey(HWND from, WalkKey key) = 0;
    virtual void onEscape() = 0;

protected:
    ~ControlKeysOwner() = default;
};

// A button of the window: pressed by Space or Return when it has the focus, by the mouse without
// taking the focus (the keyboard stays where it was, in this window or in another program), and
// forwarding the arrow keys, Tab and Escape to the owner. Its clicks reach its parent as
// BN_CLICKED, as the platform's own do.
void watchButton(HWND button, ControlKeysOwner& owner);

// The scratch box: Tab and Shift+Tab move on, Ctrl+Tab types a tab, Escape goes to the owner. Its
// caret stops blinking after a few seconds without input, so that a window at rest never wakes.
void watchScratchBox(HWND edit, ControlKeysOwner& owner);

}  // namespace harumo::win32
