#include "window/key_map.h"

#include <optional>

namespace harumo {

namespace {

constexpr KeyModifiers NONE{};
constexpr KeyModifiers SHIFT{.shift = true};
constexpr KeyModifiers CONTROL{.control = true};
constexpr KeyModifiers CONTROL_SHIFT{.shift = true, .control = true};

KeyCommand walk(WalkKey key) {
    return {KeyAction::Walk, key};
}

KeyCommand act(KeyAction action) {
    return {action};
}

// Tab and Shift+Tab lead on from every control; other modifiers with Tab are not for moving.
std::optional<KeyCommand> tabCommand(const KeyPress& press) {
    if (press.name != KeyName::Tab) {
        return std::nullopt;
    }
    if (press.modifiers == NONE) {
        return walk(WalkKey::Tab);
    }
    if (press.modifiers == SHIFT) {
        return walk(WalkKey::BackTab);
    }
    return std::nullopt;
}

// Escape hides on its press alone, never on the repeats of a key held down. A question, such
// as the one about an unreadable slot file, is answered as the key goes down, and the repeats of
// a key held on then reach the window: they must not send it into the tray unasked, nor every
// later window that comes up under the pointer while the key stays down.
std::optional<KeyCommand> escapeCommand(const KeyPress& press) {
    if (press.name != KeyName::Escape || press.modifiers != NONE) {
        return std::nullopt;
    }
    return act(press.repeat == KeyRepeat::First ? KeyAction::Hide : KeyAction::Ignore);
}

std::optional<WalkKey> arrowOf(KeyName name) {
    switch (name) {
        case KeyName::Up:
            return WalkKey::Up;
        case KeyName::Down:
            return WalkKey::Down;
        case KeyName::Left:
            return WalkKey::Left;
        case KeyName::Right:
            return WalkKey::Right;
        default:
            return std::nullopt;
    }
}

// The scratch box keeps its own arrows and typing; a tab is typed with Ctrl+Tab, as in the
// platform's single-line dialog boxes Tab moves on.
KeyCommand scratchBoxCommand(const KeyPress& press) {
    if (const std::optional<KeyCommand> escape = escapeCommand(press)) {
        return *escape;
    }
    if (const std::optional<KeyCommand> tab = tabCommand(press)) {
        return *tab;
    }
    if (press.name == KeyName::Tab) {
        return act(press.modifiers == CONTROL ? KeyAction::TypeTab : KeyAction::Ignore);
    }
    return act(KeyAction::Pass);
}

// The keys that change a row's slot by hand, on any button of the row.
std::optional<KeyAction> rowKeyAction(const KeyPress& press) {
    const KeyModifiers& held = press.modifiers;
    switch (press.name) {
        case KeyName::F2:
            return held == NONE ? std::optional{KeyAction::Rename} : std::nullopt;
        case KeyName::Delete:
            return held == NONE ? std::optional{KeyAction::Empty} : std::nullopt;
        case KeyName::Z:
            if (held == CONTROL) {
                return KeyAction::Undo;
            }
            return held == CONTROL_SHIFT ? std::optional{KeyAction::Redo} : std::nullopt;
        case KeyName::Y:
            return held == CONTROL ? std::optional{KeyAction::Redo} : std::nullopt;
        case KeyName::Up:
            return held == CONTROL ? std::optional{KeyAction::MoveRowUp} : std::nullopt;
        case KeyName::Down:
            return held == CONTROL ? std::optional{KeyAction::MoveRowDown} : std::nullopt;
        case KeyName::Menu:
            return held == NONE ? std::optional{KeyAction::RowMenu} : std::nullopt;
        case KeyName::F10:
            return held == SHIFT ? std::optional{KeyAction::RowMenu} : std::nullopt;
        default:
            return std::nullopt;
    }
}

KeyCommand buttonCommand(const KeyPress& press) {
    if (const std::optional<KeyCommand> escape = escapeCommand(press)) {
        return *escape;
    }
    if (press.name == KeyName::Space || press.name == KeyName::Return) {
        // A key held down presses once, as a mouse button held down does; with a modifier the
        // key is no press at all, and not the toolkit's own button's either.
        const bool presses = press.modifiers == NONE && press.repeat == KeyRepeat::First;
        return act(presses ? KeyAction::Press : KeyAction::Ignore);
    }
    if (const std::optional<WalkKey> arrow = arrowOf(press.name)) {
        return press.modifiers == NONE ? walk(*arrow) : act(KeyAction::Pass);
    }
    if (const std::optional<KeyCommand> tab = tabCommand(press)) {
        return *tab;
    }
    return act(KeyAction::Pass);
}

}  // namespace

KeyCommand keyCommand(const KeyPress& press, FocusKind at, KeyMode /*mode*/) {
    if (at == FocusKind::Text2) {
        return scratchBoxCommand(press);
    }
    if (at != FocusKind::Command2) {
        if (const std::optional<KeyAction> row = rowKeyAction(press)) {
            return act(*row);
        }
    }
    return buttonCommand(press);
}

}  // namespace harumo
