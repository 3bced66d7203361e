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

KeyCommand onSlot(KeyAction action, SlotIndex slot) {
    return {.action = action, .slot = slot};
}

// Without Ctrl, Alt or Meta: what a layout types with Shift or without.
bool typing(KeyModifiers modifiers) {
    return !modifiers.control && !modifiers.alt && !modifiers.meta;
}

// A character that may begin or go on with a search; a space is the Space key's, a digit chooses.
bool searchable(char32_t c) {
    return c > U' ' && c != 0x7F && !(c >= U'0' && c <= U'9') && !(c >= 0x80 && c < 0xA0);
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

// Escape hides on its press alone (or, during the desktop key's choice, sends the window back),
// never on the repeats of a key held down. A question, such as the one about an unreadable slot
// file, is answered as the key goes down, and the repeats of a key held on then reach the window:
// they must not send it into the tray unasked, nor every later window that comes up under the
// pointer while the key stays down.
std::optional<KeyCommand> escapeCommand(const KeyPress& press, KeyMode mode) {
    if (press.name != KeyName::Escape || press.modifiers != NONE) {
        return std::nullopt;
    }
    if (press.repeat != KeyRepeat::First) {
        return act(KeyAction::Ignore);
    }
    return act(mode == KeyMode::Summoned ? KeyAction::GoBack : KeyAction::Hide);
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
KeyCommand scratchBoxCommand(const KeyPress& press, KeyMode mode) {
    if (const std::optional<KeyCommand> escape = escapeCommand(press, mode)) {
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

KeyCommand buttonCommand(const KeyPress& press, FocusTarget at, KeyMode mode) {
    if (const std::optional<KeyCommand> escape = escapeCommand(press, mode)) {
        return *escape;
    }
    if (press.name == KeyName::Space || press.name == KeyName::Return) {
        // A key held down presses once, as a mouse button held down does; with a modifier the
        // key is no press at all, and not the toolkit's own button's either.
        if (press.modifiers != NONE || press.repeat != KeyRepeat::First) {
            return act(KeyAction::Ignore);
        }
        if (mode == KeyMode::Summoned && at.kind == FocusKind::Command1) {
            return onSlot(KeyAction::ChooseSlot, at.row);
        }
        return act(KeyAction::Press);
    }
    if (press.name == KeyName::Digit && typing(press.modifiers)) {
        if (press.repeat != KeyRepeat::First) {
            return act(KeyAction::Ignore);
        }
        const SlotIndex slot = slotOfDigit(press.digit);
        return onSlot(mode == KeyMode::Summoned ? KeyAction::ChooseSlot : KeyAction::FocusSlot,
                      slot);
    }
    if (const std::optional<WalkKey> arrow = arrowOf(press.name)) {
        return press.modifiers == NONE ? walk(*arrow) : act(KeyAction::Pass);
    }
    if (const std::optional<KeyCommand> tab = tabCommand(press)) {
        return *tab;
    }
    if (typing(press.modifiers) && searchable(press.character)) {
        return {.action = KeyAction::TypeAhead, .character = press.character};
    }
    return act(KeyAction::Pass);
}

}  // namespace

SlotIndex slotOfDigit(int digit) {
    return digit == 0 ? 9 : digit - 1;
}

KeyCommand keyCommand(const KeyPress& press, FocusTarget at, KeyMode mode) {
    if (at.kind == FocusKind::Text2) {
        return scratchBoxCommand(press, mode);
    }
    if (at.kind != FocusKind::Command2) {
        if (const std::optional<KeyAction> row = rowKeyAction(press)) {
            return act(*row);
        }
    }
    return buttonCommand(press, at, mode);
}

}  // namespace harumo
