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

// The modifier that Num Lock sets on this server (Mod2 on most); 0 when no key is Num Lock.
std::uint16_t numLockMask(const X11Keyboard& keyboard);

}  // namespace harumo::qt
