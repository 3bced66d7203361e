#include "window/qt/x11_keys.h"

#include <QGuiApplication>

#include "window/qt/xcb_connection.h"

// After Qt's headers: Xlib's macros would change what they say.
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace harumo::qt {

namespace {

// The first key that makes the keysym, in the order Xlib looks: the keysyms without a modifier
// on every key first, then those of the next column, and so on.
std::uint8_t keycodeOf(const xcb_setup_t& setup, const xcb_get_keyboard_mapping_reply_t& map,
                       xcb_keysym_t keysym) {
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(&map);
    const int perKey = map.keysyms_per_keycode;
    const int keys = perKey > 0 ? xcb_get_keyboard_mapping_keysyms_length(&map) / perKey : 0;
    for (int column = 0; column < perKey; ++column) {
        for (int key = 0; key < keys; ++key) {
            if (keysyms[key * perKey + column] == keysym) {
                return static_cast<std::uint8_t>(setup.min_keycode + key);
            }
        }
    }
    return 0;
}

std::uint16_t maskOfKey(const xcb_get_modifier_mapping_reply_t& map, std::uint8_t keycode) {
    const xcb_keycode_t* keycodes = xcb_get_modifier_mapping_keycodes(&map);
    const int perModifier = map.keycodes_per_modifier;
    std::uint16_t mask = 0;
    for (int modifier = 0; modifier < 8 && keycode != 0; ++modifier) {
        for (int i = 0; i < perModifier; ++i) {
            if (keycodes[modifier * perModifier + i] == keycode) {
                mask = static_cast<std::uint16_t>(1u << modifier);
            }
        }
    }
    return mask;
}

}  // namespace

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

// Both maps are asked before either answer is awaited: one round trip, with no copy of the whole
// keyboard description kept as Xlib's own look-up would fetch and keep.
KeyLookup lookUpKey(const X11Keyboard& keyboard, xcb_keysym_t keysym) {
    xcb_connection_t* connection = keyboard.connection;
    const xcb_setup_t& setup = *xcb_get_setup(connection);
    const auto keysAsked = xcb_get_keyboard_mapping(
        connection, setup.min_keycode,
        static_cast<std::uint8_t>(setup.max_keycode - setup.min_keycode + 1));
    const auto modifiersAsked = xcb_get_modifier_mapping(connection);
    const auto keys = owned(xcb_get_keyboard_mapping_reply(connection, keysAsked, nullptr));
    const auto modifiers =
        owned(xcb_get_modifier_mapping_reply(connection, modifiersAsked, nullptr));
    if (!keys) {
        return KeyLookup{};
    }
    const std::uint8_t keycode = keycodeOf(setup, *keys, keysym);
    const std::uint16_t numLock =
        modifiers ? maskOfKey(*modifiers, keycodeOf(setup, *keys, XK_Num_Lock)) : 0;
    return KeyLookup{keycode, numLock};
}

}  // namespace harumo::qt
