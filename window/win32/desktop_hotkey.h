#pragma once

#include <windows.h>

#include "window/desktop_key.h"

namespace harumo::win32 {

inline constexpr int DESKTOP_HOTKEY_ID = 1;  // WM_HOTKEY's wParam for the desktop key

// The chord as a hot key of the window: WM_HOTKEY whichever program has the keyboard.
KeyGrab registerDesktopKey(HWND window, const KeyChord& chord);

// Where the keyboard was before the desktop key brought the window, and the way back there:
// the foreground window is remembered, made the foreground again, and sent Ctrl+V once it is.
class KeyboardReturn {
public:
    static constexpr UINT_PTR PASTE_TIMER_ID = 0x5042;  // "PB"

    KeyboardHolder remember(HWND own);
    void giveBack() const;
    // Polls on a timer of the window, which hands its ticks to onPasteTimer. Gives up, sending
    // nothing, when the program remembered is not in front after a few seconds.
    void pasteWhenBack(HWND own);
    void onPasteTimer();

private:
    HWND remembered_ = nullptr;
    HWND own_ = nullptr;
    int triesLeft_ = 0;
    int readyTicks_ = 0;  // polls in a row that found the program ready
};

}  // namespace harumo::win32
