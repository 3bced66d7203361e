#include "window/win32/key_press.h"

namespace harumo::win32 {

namespace {

bool held(int virtualKey) {
    return (GetKeyState(virtualKey) & 0x8000) != 0;
}

KeyName nameOf(WPARAM virtualKey) {
    switch (virtualKey) {
        case VK_UP:
            return KeyName::Up;
        case VK_DOWN:
            return KeyName::Down;
        case VK_LEFT:
            return KeyName::Left;
        case VK_RIGHT:
            return KeyName::Right;
        case VK_TAB:
            return KeyName::Tab;
        case VK_SPACE:
            return KeyName::Space;
        case VK_RETURN:  // the keypad's Enter as well
            return KeyName::Return;
        case VK_ESCAPE:
            return KeyName::Escape;
        case VK_F2:
            return KeyName::F2;
        case VK_F10:
            return KeyName::F10;
        case VK_DELETE:
            return KeyName::Delete;
        case VK_APPS:
            return KeyName::Menu;
        case 'Z':
            return KeyName::Z;
        case 'Y':
            return KeyName::Y;
        default:
            break;
    }
    // With Shift the row's digit keys type another character on most layouts: the type-ahead's.
    if ((virtualKey >= '0' && virtualKey <= '9' && !held(VK_SHIFT)) ||
        (virtualKey >= VK_NUMPAD0 && virtualKey <= VK_NUMPAD9)) {
        return KeyName::Digit;
    }
    return KeyName::Other;
}

int digitOf(WPARAM virtualKey) {
    if (virtualKey >= VK_NUMPAD0 && virtualKey <= VK_NUMPAD9) {
        return static_cast<int>(virtualKey - VK_NUMPAD0);
    }
    return static_cast<int>(virtualKey - '0');
}

KeyModifiers modifiersHeld() {
    return {.shift = held(VK_SHIFT),
            .control = held(VK_CONTROL),
            .alt = held(VK_MENU),
            .meta = held(VK_LWIN) || held(VK_RWIN)};
}

// Bit 30: the key was already down.
KeyRepeat repeatOf(LPARAM keyData) {
    return (keyData & (LPARAM{1} << 30)) != 0 ? KeyRepeat::Held : KeyRepeat::First;
}

}  // namespace

KeyPress charPressOf(WPARAM character, LPARAM keyData) {
    const bool surrogate = character >= 0xD800 && character <= 0xDFFF;
    KeyModifiers modifiers = modifiersHeld();
    if (modifiers.control && modifiers.alt) {
        modifiers.control = modifiers.alt = false;  // AltGr, which the system reports so
    }
    return {.modifiers = modifiers,
            .repeat = repeatOf(keyData),
            .character = surrogate ? 0 : static_cast<char32_t>(character)};
}

KeyPress keyPressOf(WPARAM virtualKey, LPARAM keyData) {
    KeyPress press{
        .name = nameOf(virtualKey),
        .modifiers = modifiersHeld(),
        .repeat = repeatOf(keyData),
    };
    if (press.name == KeyName::Digit) {
        press.digit = digitOf(virtualKey);
    }
    return press;
}

}  // namespace harumo::win32
