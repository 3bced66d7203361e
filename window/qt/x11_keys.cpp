#include "window/qt/x11_keys.h"

#include <QGuiApplication>

#include "window/qt/xcb_connection.h"

// After Qt's headers: Xlib's macros would change what they say.
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace harumo::qt {

std::optional<X11Keyboard> x11Keyboard() {
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
        return std::nullopt;
    }
    auto* native = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (native == nullptr || native->display() == nullptr || native->connection() == nullptr) {
        return std::nullopt;
    }
    const xcb_window_t root = rootOf(native->connection(), XDefaultScreen(native->display()));
    if (root == XCB_WINDOW_NONE) {
        return std::nullopt;
    }
    return X11Keyboard{native->display(), native->connection(), root};
}

std::uint16_t numLockMask(const X11Keyboard& keyboard) {
    const KeyCode numLock = XKeysymToKeycode(keyboard.display, XK_Num_Lock);
    XModifierKeymap* map = XGetModifierMapping(keyboard.display);
    if (map == nullptr) {
        return 0;
    }
    std::uint16_t mask = 0;
    for (int modifier = 0; modifier < 8 && numLock != 0; ++modifier) {
        for (int i = 0; i < map->max_keypermod; ++i) {
            if (map->modifiermap[modifier * map->max_keypermod + i] == numLock) {
                mask = static_cast<std::uint16_t>(1u << modifier);
            }
        }
    }
    XFreeModifiermap(map);
    return mask;
}

}  // namespace harumo::qt
