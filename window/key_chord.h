#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "window/key_map.h"

namespace harumo {

// The keys without a character of their own that a desktop key can be made of.
enum class NamedKey {
    Space,
    Escape,
    Tab,
    Backspace,
    Return,
    Insert,
    Delete,
    Pause,
    Print,
    Home,
    End,
    Left,
    Up,
    Right,
    Down,
    PageUp,
    PageDown,
};

// A key of the whole desktop with its modifiers, as Qt's portable key text writes it
// ("Ctrl+Alt+Ins"). Exactly one of character, function and named says the key.
struct KeyChord {
    KeyModifiers modifiers{};
    char character = 0;  // 'A' to 'Z', '0' to '9', or one of the punctuation keys ",.-=/;'[]\`"
    int function = 0;    // F1 to F24
    std::optional<NamedKey> named;
    bool operator==(const KeyChord&) const = default;
};

inline constexpr int HIGHEST_FUNCTION_KEY = 24;

// The text without the spaces and tabs around it.
std::string_view trimBlanks(std::string_view text);

// Nothing when the text names no key this program can take; names are read in any case, blanks
// around the parts are allowed.
std::optional<KeyChord> parseKeyChord(std::string_view text);
// In Qt's portable key text, modifiers in its order: Ctrl, Alt, Shift, Meta.
std::string keyChordText(const KeyChord& chord);

}  // namespace harumo
