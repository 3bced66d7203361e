/*
 * Runs keyCommand over two tables of cases, each giving a key press, the control that has the
 * focus and the command that must come out. The first table asks in KeyMode::Window. The second
 * asks in KeyMode::Summoned, where digits and a press on a copy button choose a slot and Escape
 * goes back. Small builders make the presses and commands, so a row shows just what matters to it.
 * No row leaves anything behind for the next, so rows can be added or moved freely.
 */
#include <gtest/gtest.h>

#include "window/key_map.h"

namespace harumo {
namespace {

constexpr KeyModifiers NONE{};
constexpr KeyModifiers SHIFT{.shift = true};
constexpr KeyModifiers CONTROL{.control = true};
constexpr KeyModifiers CONTROL_SHIFT{.shift = true, .control = true};
constexpr KeyModifiers ALT{.alt = true};

// Leaves digit and character at their defaults, so a press made here stands for a named key and
// carries no text. That is why "a letter on a button", made with KeyName::Other, expects PASS and
// not a search.
KeyPress key(KeyName name, KeyModifiers modifiers = NONE, KeyRepeat repeat = KeyRepeat::First) {
    return {name, modifiers, repeat};
}

// Fills in the character as well as the digit: digit(7) also carries U'7'. The tables thereby
// prove that a digit goes to its slot and does not fall through to the search that other typed
// characters start.
KeyPress digit(int d, KeyModifiers modifiers = NONE, KeyRepeat repeat = KeyRepeat::First) {
    return {.name = KeyName::Digit,
            .modifiers = modifiers,
            .repeat = repeat,
            .digit = d,
            .character = U'0' + static_cast<char32_t>(d)};
}

// Leaves the name at its default, so the character and the modifiers are what the map has to go
// by.
KeyPress typed(char32_t c, KeyModifiers modifiers = NONE) {
    return {.modifiers = modifiers, .character = c};
}

// Rows count from 0, so these are the three buttons of the fourth row. The thin button and the box
// belong to no row, and their 0 is a filler.
constexpr FocusTarget COPY_3{FocusKind::Command1, 3};
constexpr FocusTarget LOCK_3{FocusKind::ComC, 3};
constexpr FocusTarget PASTE_3{FocusKind::ComP, 3};
constexpr FocusTarget THIN{FocusKind::Command2, 0};
constexpr FocusTarget BOX{FocusKind::Text2, 0};

// The slot counts from 0 while the keys are labelled from 1: key 1 expects slot 0, and key 0
// expects slot 9.
constexpr KeyCommand onSlot(KeyAction action, SlotIndex slot) {
    return {.action = action, .slot = slot};
}
constexpr KeyCommand search(char32_t c) {
    return {.action = KeyAction::TypeAhead, .character = c};
}

constexpr KeyCommand walk(WalkKey key) {
    return {KeyAction::Walk, key};
}
// PASS and IGNORE are different answers. The tables expect PASS where the key is left to others,
// as with letters typed in the box, and IGNORE where it must do nothing at all, as with a Return
// that is held down.
constexpr KeyCommand PASS{KeyAction::Pass};
constexpr KeyCommand IGNORE{KeyAction::Ignore};
constexpr KeyCommand PRESS{KeyAction::Press};
constexpr KeyCommand HIDE{KeyAction::Hide};

// The rows fill these members by position, so their order here has to match the columns of both
// tables.
struct Case {
    const char* what;
    KeyPress press;
    FocusTarget at;
    KeyCommand command;
};

// Both toolkits carry out this map, so the keys mean the same on Linux and on Windows.
TEST(KeyMap, WhatEachKeyDoesOnAButtonAndInTheScratchBox) {
    // Many rows come in pairs that mark a border between two rules. Ctrl+Z undoes, but with Shift
    // added it redoes. Ctrl+Tab types a tab in the box but is passed on from a button. A held
    // Escape is ignored in both places, while a fresh one hides the window. When a rule changes,
    // look for its partner row too.
    const Case cases[] = {
        {"Down", key(KeyName::Down), COPY_3, walk(WalkKey::Down)},
        {"Up", key(KeyName::Up), LOCK_3, walk(WalkKey::Up)},
        {"Left", key(KeyName::Left), PASTE_3, walk(WalkKey::Left)},
        {"Right", key(KeyName::Right), THIN, walk(WalkKey::Right)},
        // Modified arrows are no plain ones: Ctrl moves the row, the others are left alone.
        {"Ctrl+Down", key(KeyName::Down, CONTROL), COPY_3, KeyCommand{KeyAction::MoveRowDown}},
        {"Ctrl+Up", key(KeyName::Up, CONTROL), PASTE_3, KeyCommand{KeyAction::MoveRowUp}},
        {"Ctrl+Up on the thin button", key(KeyName::Up, CONTROL), THIN, PASS},
        {"Shift+Left", key(KeyName::Left, SHIFT), COPY_3, PASS},
        {"Alt+Up", key(KeyName::Up, ALT), COPY_3, PASS},
        {"Tab", key(KeyName::Tab), PASTE_3, walk(WalkKey::Tab)},
        {"Shift+Tab", key(KeyName::Tab, SHIFT), LOCK_3, walk(WalkKey::BackTab)},
        {"Ctrl+Tab on a button", key(KeyName::Tab, CONTROL), COPY_3, PASS},
        // Space and Return press alike: once, and only without modifiers.
        {"Space", key(KeyName::Space), COPY_3, PRESS},
        {"Return", key(KeyName::Return), LOCK_3, PRESS},
        {"Return held", key(KeyName::Return, NONE, KeyRepeat::Held), COPY_3, IGNORE},
        {"Space held", key(KeyName::Space, NONE, KeyRepeat::Held), THIN, IGNORE},
        {"Ctrl+Space", key(KeyName::Space, CONTROL), COPY_3, IGNORE},
        {"Shift+Return", key(KeyName::Return, SHIFT), PASTE_3, IGNORE},
        {"Escape", key(KeyName::Escape), COPY_3, HIDE},
        {"Shift+Escape", key(KeyName::Escape, SHIFT), COPY_3, PASS},
        // The repeats of an Escape that went down on a question, or in another window.
        {"Escape held", key(KeyName::Escape, NONE, KeyRepeat::Held), COPY_3, IGNORE},
        {"a letter on a button", key(KeyName::Other), COPY_3, PASS},
        // The row keys, on every button of a row.
        {"F2", key(KeyName::F2), LOCK_3, KeyCommand{KeyAction::Rename}},
        {"Delete", key(KeyName::Delete), COPY_3, KeyCommand{KeyAction::Empty}},
        {"Shift+Delete", key(KeyName::Delete, SHIFT), COPY_3, PASS},
        {"Ctrl+Z", key(KeyName::Z, CONTROL), PASTE_3, KeyCommand{KeyAction::Undo}},
        {"Ctrl+Shift+Z", key(KeyName::Z, CONTROL_SHIFT), COPY_3, KeyCommand{KeyAction::Redo}},
        {"Ctrl+Y", key(KeyName::Y, CONTROL), COPY_3, KeyCommand{KeyAction::Redo}},
        {"Z alone", key(KeyName::Z), COPY_3, PASS},
        {"Menu", key(KeyName::Menu), COPY_3, KeyCommand{KeyAction::RowMenu}},
        {"Shift+F10", key(KeyName::F10, SHIFT), LOCK_3, KeyCommand{KeyAction::RowMenu}},
        {"F10 alone", key(KeyName::F10), LOCK_3, PASS},
        {"F2 on the thin button", key(KeyName::F2), THIN, PASS},
        {"Ctrl+Z in the box", key(KeyName::Z, CONTROL), BOX, PASS},
        {"Delete in the box", key(KeyName::Delete), BOX, PASS},
        // Outside the desktop key's choice a digit takes the focus to its slot, 0 to the tenth.
        {"1", digit(1), LOCK_3, onSlot(KeyAction::FocusSlot, 0)},
        {"0", digit(0), COPY_3, onSlot(KeyAction::FocusSlot, 9)},
        {"9 held", digit(9, NONE, KeyRepeat::Held), COPY_3, IGNORE},
        {"Ctrl+1", digit(1, CONTROL), COPY_3, PASS},
        // Typed characters search the rows, with Shift too; Ctrl and Alt are no typing.
        {"a", typed(U'a'), COPY_3, search(U'a')},
        {"Shift+a", typed(U'A', SHIFT), THIN, search(U'A')},
        {"Ctrl+a", typed(U'a', CONTROL), COPY_3, PASS},
        {"a Japanese character", typed(U'あ'), PASTE_3, search(U'あ')},
        {"a control character", typed(U'\x7F'), COPY_3, PASS},
        // The scratch box types, and keeps its arrows, Space and Return; Tab moves on.
        {"Down in the box", key(KeyName::Down), BOX, PASS},
        {"Ctrl+Left in the box", key(KeyName::Left, CONTROL), BOX, PASS},
        {"Return in the box", key(KeyName::Return), BOX, PASS},
        {"Space in the box", key(KeyName::Space), BOX, PASS},
        {"a letter in the box", typed(U'a'), BOX, PASS},
        {"a digit in the box", digit(4), BOX, PASS},
        {"Tab in the box", key(KeyName::Tab), BOX, walk(WalkKey::Tab)},
        {"Shift+Tab in the box", key(KeyName::Tab, SHIFT), BOX, walk(WalkKey::BackTab)},
        {"Ctrl+Tab in the box", key(KeyName::Tab, CONTROL), BOX, KeyCommand{KeyAction::TypeTab}},
        {"Ctrl+Shift+Tab in the box", key(KeyName::Tab, CONTROL_SHIFT), BOX, IGNORE},
        {"Escape in the box", key(KeyName::Escape), BOX, HIDE},
        {"Escape held in the box", key(KeyName::Escape, NONE, KeyRepeat::Held), BOX, IGNORE},
    };
    // EXPECT and not ASSERT, so one run reports every wrong row, named by its first column.
    for (const Case& c : cases) {
        EXPECT_EQ(keyCommand(c.press, c.at, KeyMode::Window), c.command) << c.what;
    }
}

// Brought by the desktop key, the keys choose a slot; only the copy button's press changes.
TEST(KeyMap, WhileTheDesktopKeysChoiceIsOpen) {
    // Rows whose answer equals the first table's, such as Down, Tab and the letter b, show that
    // the open choice leaves those keys alone. A digit still chooses with Shift down: 7 gives slot
    // 6. In the box a digit remains text, even now.
    const Case cases[] = {
        {"Return on a copy button", key(KeyName::Return), COPY_3, onSlot(KeyAction::ChooseSlot, 3)},
        {"Space on a copy button", key(KeyName::Space), COPY_3, onSlot(KeyAction::ChooseSlot, 3)},
        {"Return held", key(KeyName::Return, NONE, KeyRepeat::Held), COPY_3, IGNORE},
        {"Return on a lock button", key(KeyName::Return), LOCK_3, PRESS},
        {"Space on a P", key(KeyName::Space), PASTE_3, PRESS},
        {"1", digit(1), LOCK_3, onSlot(KeyAction::ChooseSlot, 0)},
        {"0", digit(0), THIN, onSlot(KeyAction::ChooseSlot, 9)},
        {"7 on the keypad or with Shift", digit(7, SHIFT), COPY_3,
         onSlot(KeyAction::ChooseSlot, 6)},
        {"Escape", key(KeyName::Escape), COPY_3, KeyCommand{KeyAction::GoBack}},
        {"Escape in the box", key(KeyName::Escape), BOX, KeyCommand{KeyAction::GoBack}},
        {"a digit in the box", digit(2), BOX, PASS},
        {"Down", key(KeyName::Down), COPY_3, walk(WalkKey::Down)},
        {"Tab", key(KeyName::Tab), COPY_3, walk(WalkKey::Tab)},
        {"b", typed(U'b'), COPY_3, search(U'b')},
    };
    // The same loop with the other mode. A row that is right in one table can be wrong in the
    // other, so a case must go into the table of its mode.
    for (const Case& c : cases) {
        EXPECT_EQ(keyCommand(c.press, c.at, KeyMode::Summoned), c.command) << c.what;
    }
}

}  // namespace
}  // namespace harumo
