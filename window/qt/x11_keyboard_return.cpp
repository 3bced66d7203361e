#include "window/qt/x11_keyboard_return.h"

#include <array>
#include <optional>

#include "window/qt/x11_keys.h"
#include "window/qt/xcb_connection.h"

// After Qt's headers: Xlib's macros would change what they say.
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace harumo::qt {

namespace {

constexpr std::chrono::milliseconds PASTE_POLL{20};
constexpr int PASTE_TRIES = 150;  // three seconds

// The pager's source: a window manager follows it without weighing focus stealing.
constexpr std::uint32_t SOURCE_PAGER = 2;

xcb_window_t activeWindow(const X11Keyboard& keyboard) {
    const xcb_atom_t active = internAtom(keyboard.connection, "_NET_ACTIVE_WINDOW");
    if (active == XCB_ATOM_NONE) {
        return XCB_WINDOW_NONE;
    }
    const auto reply = owned(xcb_get_property_reply(
        keyboard.connection,
        xcb_get_property(keyboard.connection, 0, keyboard.root, active, XCB_ATOM_WINDOW, 0, 1),
        nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4) {
        return XCB_WINDOW_NONE;
    }
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

xcb_window_t inputFocus(const X11Keyboard& keyboard) {
    const auto reply = owned(xcb_get_input_focus_reply(
        keyboard.connection, xcb_get_input_focus(keyboard.connection), nullptr));
    return reply ? reply->focus : xcb_window_t{XCB_WINDOW_NONE};
}

// PointerRoot and None are no program's.
bool aWindow(xcb_window_t window) {
    return window != XCB_WINDOW_NONE && window != XCB_INPUT_FOCUS_POINTER_ROOT;
}

void askWindowManagerToActivate(const X11Keyboard& keyboard, xcb_window_t window,
                                std::uint32_t time) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = internAtom(keyboard.connection, "_NET_ACTIVE_WINDOW");
    message.data.data32[0] = SOURCE_PAGER;
    message.data.data32[1] = time;
    xcb_send_event(keyboard.connection, 0, keyboard.root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(keyboard.connection);
}

bool modifiersHeld(const X11Keyboard& keyboard) {
    const auto reply = owned(xcb_query_pointer_reply(
        keyboard.connection, xcb_query_pointer(keyboard.connection, keyboard.root), nullptr));
    constexpr std::uint16_t modifiers = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 |
                                        XCB_MOD_MASK_4 | XCB_MOD_MASK_5;
    return reply && (reply->mask & modifiers) != 0;
}

void sendKey(const X11Keyboard& keyboard, std::uint8_t type, std::uint8_t keycode) {
    xcb_test_fake_input(keyboard.connection, type, keycode, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0,
                        0);
}

}  // namespace

X11KeyboardReturn::X11KeyboardReturn(QObject* parent) : QObject{parent} {
    wait_.setInterval(PASTE_POLL);
    connect(&wait_, &QTimer::timeout, this, &X11KeyboardReturn::tryPaste);
}

KeyboardHolder X11KeyboardReturn::remember(std::uint32_t ownWindow) {
    wait_.stop();  // a paste still waiting is for a choice the user has gone on from
    remembered_ = 0;
    const std::optional<X11Keyboard> keyboard = x11Keyboard();
    if (!keyboard) {
        return KeyboardHolder::Nobody;
    }
    const xcb_window_t active = activeWindow(*keyboard);
    const xcb_window_t focus = inputFocus(*keyboard);
    if (active == ownWindow || focus == ownWindow) {
        return KeyboardHolder::ThisWindow;
    }
    byWindowManager_ = aWindow(active);
    remembered_ = byWindowManager_ ? active : focus;
    return aWindow(remembered_) ? KeyboardHolder::OtherProgram : KeyboardHolder::Nobody;
}

void X11KeyboardReturn::activate(std::uint32_t window, std::uint32_t time) {
    if (const std::optional<X11Keyboard> keyboard = x11Keyboard()) {
        askWindowManagerToActivate(*keyboard, window, time);
    }
}

void X11KeyboardReturn::giveBack(std::uint32_t time) {
    const std::optional<X11Keyboard> keyboard = x11Keyboard();
    if (!keyboard || !aWindow(remembered_)) {
        return;
    }
    if (byWindowManager_) {
        askWindowManagerToActivate(*keyboard, remembered_, time);
        return;
    }
    xcb_set_input_focus(keyboard->connection, XCB_INPUT_FOCUS_PARENT, remembered_, time);
    xcb_flush(keyboard->connection);
}

void X11KeyboardReturn::pasteWhenBack(std::uint32_t ownWindow) {
    if (!aWindow(remembered_)) {
        return;
    }
    ownWindow_ = ownWindow;
    triesLeft_ = PASTE_TRIES;
    wait_.start();
    tryPaste();
}

bool X11KeyboardReturn::backThere() const {
    const std::optional<X11Keyboard> keyboard = x11Keyboard();
    if (!keyboard) {
        return false;
    }
    const xcb_window_t focus = inputFocus(*keyboard);
    if (focus == ownWindow_) {
        return false;
    }
    return byWindowManager_ ? activeWindow(*keyboard) == remembered_ : focus == remembered_;
}

void X11KeyboardReturn::tryPaste() {
    const std::optional<X11Keyboard> keyboard = x11Keyboard();
    if (!keyboard || --triesLeft_ < 0) {
        wait_.stop();
        return;
    }
    if (!backThere() || modifiersHeld(*keyboard)) {
        return;
    }
    wait_.stop();
    const auto control =
        static_cast<std::uint8_t>(XKeysymToKeycode(keyboard->display, XK_Control_L));
    const auto v = static_cast<std::uint8_t>(XKeysymToKeycode(keyboard->display, XK_v));
    if (control == 0 || v == 0) {
        return;
    }
    sendKey(*keyboard, XCB_KEY_PRESS, control);
    sendKey(*keyboard, XCB_KEY_PRESS, v);
    sendKey(*keyboard, XCB_KEY_RELEASE, v);
    sendKey(*keyboard, XCB_KEY_RELEASE, control);
    xcb_flush(keyboard->connection);
}

}  // namespace harumo::qt
