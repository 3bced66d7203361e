#include <gtest/gtest.h>

#include "window/key_map.h"

namespace harumo {
namespace {

constexpr KeyModifiers NONE{};
constexpr KeyModifiers SHIFT{.shift = true};
constexpr KeyModifiers CONTROL{.control = true};
constexpr KeyModifiers CONTROL_SHIFT{.shift = true, .control = true};
constexpr KeyModifiers ALT{.alt = true};

KeyPress key(KeyName name, KeyModifiers modifiers = NONE, KeyRepeat repeat = KeyRepeat::First) {
    return {name, modifiers, repeat};
}

constexpr KeyCommand walk(WalkKey key) {
    return {KeyAction::Walk, key};
}
constexpr KeyCommand PASS{KeyAction::Pass};
constexpr KeyCommand IGNORE{KeyAction::Ignore};
constexpr KeyCommand PRESS{KeyAction::Press};
constexpr KeyCommand HIDE{KeyAction::Hide};

// Both toolkits carry out this map, so the keys mean the same on Linux and on Windows.
TEST(KeyMap, WhatEachKeyDoesOnAButtonAndInTheScratchBox) {
    struct Case {
        const char* what;
        KeyPress press;
        FocusKind at;
        KeyCommand command;
    };
    const Case cases[] = {
        {"Down", key(KeyName::Down), FocusKind::Command1, walk(WalkKey::Down)},
        {"Up", key(KeyName::Up), FocusKind::ComC, walk(WalkKey::Up)},
        {"Left", key(KeyName::Left), FocusKind::ComP, walk(WalkKey::Left)},
        {"Right", key(KeyName::Right), FocusKind::Command2, walk(WalkKey::Right)},
        // Modified arrows are no plain ones: Ctrl moves the row, the others are left alone.
        {"Ctrl+Down", key(KeyName::Down, CONTROL), FocusKind::Command1,
         KeyCommand{KeyAction::MoveRowDown}},
        {"Ctrl+Up", key(KeyName::Up, CONTROL), FocusKind::ComP, KeyCommand{KeyAction::MoveRowUp}},
        {"Ctrl+Up on the thin button", key(KeyName::Up, CONTROL), FocusKind::Command2, PASS},
        {"Shift+Left", key(KeyName::Left, SHIFT), FocusKind::Command1, PASS},
        {"Alt+Up", key(KeyName::Up, ALT), FocusKind::Command1, PASS},
        {"Tab", key(KeyName::Tab), FocusKind::ComP, walk(WalkKey::Tab)},
        {"Shift+Tab", key(KeyName::Tab, SHIFT), FocusKind::ComC, walk(WalkKey::BackTab)},
        {"Ctrl+Tab on a button", key(KeyName::Tab, CONTROL), FocusKind::Command1, PASS},
        // Space and Return press alike: once, and only without modifiers.
        {"Space", key(KeyName::Space), FocusKind::Command1, PRESS},
        {"Return", key(KeyName::Return), FocusKind::ComC, PRESS},
        {"Return held", key(KeyName::Return, NONE, KeyRepeat::Held), FocusKind::Command1, IGNORE},
        {"Space held", key(KeyName::Space, NONE, KeyRepeat::Held), FocusKind::Command2, IGNORE},
        {"Ctrl+Space", key(KeyName::Space, CONTROL), FocusKind::Command1, IGNORE},
        {"Shift+Return", key(KeyName::Return, SHIFT), FocusKind::ComP, IGNORE},
        {"Escape", key(KeyName::Escape), FocusKind::Command1, HIDE},
        {"Shift+Escape", key(KeyName::Escape, SHIFT), FocusKind::Command1, PASS},
        // The repeats of an Escape that went down on a question, or in another window.
        {"Escape held", key(KeyName::Escape, NONE, KeyRepeat::Held), FocusKind::Command1, IGNORE},
        {"a letter on a button", key(KeyName::Other), FocusKind::Command1, PASS},
        // The row keys, on every button of a row.
        {"F2", key(KeyName::F2), FocusKind::ComC, KeyCommand{KeyAction::Rename}},
        {"Delete", key(KeyName::Delete), FocusKind::Command1, KeyCommand{KeyAction::Empty}},
        {"Shift+Delete", key(KeyName::Delete, SHIFT), FocusKind::Command1, PASS},
        {"Ctrl+Z", key(KeyName::Z, CONTROL), FocusKind::ComP, KeyCommand{KeyAction::Undo}},
        {"Ctrl+Shift+Z", key(KeyName::Z, CONTROL_SHIFT), FocusKind::Command1,
         KeyCommand{KeyAction::Redo}},
        {"Ctrl+Y", key(KeyName::Y, CONTROL), FocusKind::Command1, KeyCommand{KeyAction::Redo}},
        {"Z alone", key(KeyName::Z), FocusKind::Command1, PASS},
        {"Menu", key(KeyName::Menu), FocusKind::Command1, KeyCommand{KeyAction::RowMenu}},
        {"Shift+F10", key(KeyName::F10, SHIFT), FocusKind::ComC, KeyCommand{KeyAction::RowMenu}},
        {"F10 alone", key(KeyName::F10), FocusKind::ComC, PASS},
        {"F2 on the thin button", key(KeyName::F2), FocusKind::Command2, PASS},
        {"Ctrl+Z in the box", key(KeyName::Z, CONTROL), FocusKind::Text2, PASS},
        {"Delete in the box", key(KeyName::Delete), FocusKind::Text2, PASS},
        // The scratch box types, and keeps its arrows, Space and Return; Tab moves on.
        {"Down in the box", key(KeyName::Down), FocusKind::Text2, PASS},
        {"Ctrl+Left in the box", key(KeyName::Left, CONTROL), FocusKind::Text2, PASS},
        {"Return in the box", key(KeyName::Return), FocusKind::Text2, PASS},
        {"Space in the box", key(KeyName::Space), FocusKind::Text2, PASS},
        {"a letter in the box", key(KeyName::Other), FocusKind::Text2, PASS},
        {"Tab in the box", key(KeyName::Tab), FocusKind::Text2, walk(WalkKey::Tab)},
        {"Shift+Tab in the box", key(KeyName::Tab, SHIFT), FocusKind::Text2,
         walk(WalkKey::BackTab)},
        {"Ctrl+Tab in the box", key(KeyName::Tab, CONTROL), FocusKind::Text2,
         KeyCommand{KeyAction::TypeTab}},
        {"Ctrl+Shift+Tab in the box", key(KeyName::Tab, CONTROL_SHIFT), FocusKind::Text2, IGNORE},
        {"Escape in the box", key(KeyName::Escape), FocusKind::Text2, HIDE},
        {"Escape held in the box", key(KeyName::Escape, NONE, KeyRepeat::Held), FocusKind::Text2,
         IGNORE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keyCommand(c.press, c.at, KeyMode::Window), c.command) << c.what;
    }
}

}  // namespace
}  // namespace harumo
