#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <optional>

// Xlib's display, declared as Xlib does; its header's macros stay out of Qt's.
using Display = struct _XDisplay;

namespace harumo::qt {

// Qt's own connection to the X server, where the program runs on X11.
struct X11Keyboard {
    Display* display;
    xcb_connection_t* connection;
    xcb_window_t root;
};
std::optional<X11Keyboard> x11Keyboard();

struct KeyLookup {
    std::uint8_t keycode = 0;   // 0 when no key of this keyboard makes the keysym
    std::uint16_t numLock = 0;  // the modifier Num Lock sets (Mod2 on most); 0 when no key is it
};
KeyLookup lookUpKey(const X11Keyboard& keyboard, xcb_keysym_t keysym);

}  // namespace harumo::qt
