#pragma once

#include "store/slot_board.h"
#include "window/keyboard_walk.h"

namespace harumo {

// The keys the window gives a meaning to, whatever the toolkit calls them. A toolkit names every
// other key Other, and the keypad's keys as the main keyboard's (keypad Enter is Return).
enum class KeyName {
    Other,
    Up,
    Down,
    Left,
    Right,
    Tab,
    Space,
    Return,
    Escape,
    Digit,  // 0 to 9, of the main keyboard's row or the keypad
    F2,
    F10,
    Delete,
    Menu,  // the context menu key
    Z,
    Y,
};

// The modifiers held with a key; the lock keys and the keypad's own flag are left out.
struct KeyModifiers {
    bool shift = false;
    bool control = false;
    bool alt = false;
    bool meta = false;
    bool operator==(const KeyModifiers&) const = default;
};

enum class KeyRepeat { First, Held };  // Held: the system repeats a key held down

struct KeyPress {
    KeyName name = KeyName::Other;
    KeyModifiers modifiers{};
    KeyRepeat repeat = KeyRepeat::First;
    int digit = 0;           // for KeyName::Digit
    char32_t character = 0;  // what the key types, for the type-ahead; 0 when it types nothing
};

// How the window came to have the keyboard. Summoned: the desktop key brought it to choose a slot,
// and gives the keyboard back once one is chosen. Window: any other way (a click into the scratch
// box or the title bar, a second start); the keyboard stays.
enum class KeyMode { Window, Summoned };

enum class KeyAction {
    Pass,     // not the window's: the control does with it what it does (typing in the scratch box)
    Ignore,   // taken, and nothing happens
    Walk,     // the focus moves (KeyCommand::walk)
    Press,    // the focused button is pressed, as by a click
    Hide,     // the window goes back, as the thin button does
    TypeTab,  // the scratch box types a tab
    // The desktop key's choice: the slot's text goes where the user was typing.
    ChooseSlot,  // KeyCommand::slot
    GoBack,      // the window goes back where it came from, the keyboard to the user's program
    FocusSlot,   // KeyCommand::slot's copy button takes the focus
    TypeAhead,   // KeyCommand::character searches the rows
    // The row keys of changing slots by hand, on the buttons of a row.
    Rename,
    Empty,
    Undo,
    Redo,
    MoveRowUp,
    MoveRowDown,
    RowMenu,
};

struct KeyCommand {
    KeyAction action = KeyAction::Pass;
    WalkKey walk = WalkKey::Tab;  // for KeyAction::Walk
    SlotIndex slot = 0;           // for ChooseSlot and FocusSlot
    char32_t character = 0;       // for TypeAhead
    bool operator==(const KeyCommand&) const = default;
};

// The commands a toolkit carries out on the control itself; the rest go to KeyCommands.
inline bool carriedOutByControl(KeyAction action) {
    return action == KeyAction::Pass || action == KeyAction::Ignore || action == KeyAction::Press ||
           action == KeyAction::TypeTab;
}

// The slot that a digit key chooses: 1 to 9 the first nine, 0 the tenth.
SlotIndex slotOfDigit(int digit);

// What a key does on the control that has the focus. The one map of both toolkits: they turn
// their key events into a KeyPress and carry out the command.
//  - Everywhere: Tab and Shift+Tab move on; Escape hides the window into the tray, or, while the
//    desktop key's choice is open, sends it back where it came from.
//  - On a button: the arrows move; Space and Return press, once however long they are held, and
//    on a copy button during the choice choose its slot; a digit chooses its slot during the
//    choice and takes the focus to it otherwise; a typed character searches the rows.
//  - In the scratch box every other key is the box's, and Ctrl+Tab types a tab.
KeyCommand keyCommand(const KeyPress& press, FocusTarget at, KeyMode mode);

}  // namespace harumo
