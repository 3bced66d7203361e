#include "window/qt/x11_desktop_key.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMetaObject>
#include <array>
#include <optional>

#include "window/qt/x11_keys.h"
#include "window/qt/xcb_connection.h"

#include <X11/keysym.h>
#include <xcb/xcb.h>

namespace harumo::qt {

namespace {

// The keysym of each key a chord can name, in the order of NamedKey.
constexpr std::array<unsigned long, 17> NAMED_KEYSYMS{
    XK_space, XK_Escape, XK_Tab,  XK_BackSpace, XK_Return, XK_Insert, XK_Delete, XK_Pause, XK_Print,
    XK_Home,  XK_End,    XK_Left, XK_Up,        XK_Right,  XK_Down,   XK_Prior,  XK_Next,
};

unsigned long keysymOf(const KeyChord& chord) {
    if (chord.character != 0) {
        const char c = chord.character;
        // Latin-1's keysyms are its characters; a letter's is its small one.
        return (c >= 'A' && c <= 'Z') ? static_cast<unsigned long>(c - 'A' + 'a')
                                      : static_cast<unsigned long>(static_cast<unsigned char>(c));
    }
    if (chord.function != 0) {
        return XK_F1 + static_cast<unsigned long>(chord.function - 1);
    }
    return NAMED_KEYSYMS[static_cast<std::size_t>(*chord.named)];
}

std::uint16_t maskOf(const KeyModifiers& modifiers) {
    std::uint16_t mask = 0;
    if (modifiers.shift) {
        mask |= XCB_MOD_MASK_SHIFT;
    }
    if (modifiers.control) {
        mask |= XCB_MOD_MASK_CONTROL;
    }
    if (modifiers.alt) {
        mask |= XCB_MOD_MASK_1;
    }
    if (modifiers.meta) {
        mask |= XCB_MOD_MASK_4;
    }
    return mask;
}

}  // namespace

X11DesktopKey::X11DesktopKey(QObject* parent) : QObject{parent} {
}

X11DesktopKey::~X11DesktopKey() {
    if (!grabbed_.empty()) {
        ungrab();
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
}

KeyGrab X11DesktopKey::grab(const KeyChord& chord) {
    const std::optional<X11Keyboard> keyboard = x11Keyboard();
    if (!keyboard) {
        return KeyGrab::NotOffered;
    }
    const KeyLookup key = lookUpKey(*keyboard, static_cast<xcb_keysym_t>(keysymOf(chord)));
    keycode_ = key.keycode;
    if (keycode_ == 0) {
        return KeyGrab::NotOffered;  // no key of this keyboard makes it
    }
    xcb_connection_t* connection = keyboard->connection;
    root_ = keyboard->root;
    modifiers_ = maskOf(chord.modifiers);
    const std::uint16_t numLock = key.numLock;
    lockMask_ = static_cast<std::uint16_t>(XCB_MOD_MASK_LOCK | numLock);
    const std::array<std::uint16_t, 4> locks{
        0, XCB_MOD_MASK_LOCK, numLock, static_cast<std::uint16_t>(XCB_MOD_MASK_LOCK | numLock)};
    std::array<xcb_void_cookie_t, locks.size()> asked{};
    for (std::size_t i = 0; i < locks.size(); ++i) {
        asked[i] = xcb_grab_key_checked(connection, 1, root_,
                                        static_cast<std::uint16_t>(modifiers_ | locks[i]), keycode_,
                                        XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    }
    bool refused = false;
    for (std::size_t i = 0; i < locks.size(); ++i) {
        if (const auto error = owned(xcb_request_check(connection, asked[i]))) {
            refused = true;
        } else {
            grabbed_.push_back(static_cast<std::uint16_t>(modifiers_ | locks[i]));
        }
    }
    if (refused) {
        // Half a key is no key: one that works only with Num Lock off would puzzle.
        ungrab();
        return KeyGrab::HeldElsewhere;
    }
    QCoreApplication::instance()->installNativeEventFilter(this);
    return KeyGrab::Grabbed;
}

void X11DesktopKey::ungrab() {
    if (const std::optional<X11Keyboard> keyboard = x11Keyboard()) {
        for (const std::uint16_t modifiers : grabbed_) {
            xcb_ungrab_key(keyboard->connection, keycode_, root_, modifiers);
        }
        xcb_flush(keyboard->connection);
    }
    grabbed_.clear();
}

bool X11DesktopKey::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) != XCB_KEY_PRESS) {
        return false;
    }
    const auto* press = static_cast<const xcb_key_press_event_t*>(message);
    if (press->event != root_ || press->detail != keycode_ ||
        (press->state & ~lockMask_ & 0xFF) != modifiers_) {
        return false;
    }
    lastPress_ = press->time;
    // Acted on once Qt is through with the event.
    QMetaObject::invokeMethod(this, &X11DesktopKey::pressed, Qt::QueuedConnection);
    return true;
}

}  // namespace harumo::qt
