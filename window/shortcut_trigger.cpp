#include "window/shortcut_trigger.h"

#include <array>
#include <cctype>
#include <string_view>
#include <utility>

namespace harumo {

namespace {

// The keysym names, in the order of NamedKey.
constexpr std::array<std::string_view, 17> NAMED_KEYSYMS{
    "space", "Escape", "Tab",  "BackSpace", "Return", "Insert", "Delete",  "Pause",     "Print",
    "Home",  "End",    "Left", "Up",        "Right",  "Down",   "Page_Up", "Page_Down",
};

constexpr std::array<std::pair<char, std::string_view>, 11> PUNCTUATION_KEYSYMS{{
    {',', "comma"},
    {'.', "period"},
    {'-', "minus"},
    {'=', "equal"},
    {'/', "slash"},
    {';', "semicolon"},
    {'\'', "apostrophe"},
    {'[', "bracketleft"},
    {']', "bracketright"},
    {'\\', "backslash"},
    {'`', "grave"},
}};

std::string keysymName(const KeyChord& chord) {
    if (chord.function != 0) {
        return "F" + std::to_string(chord.function);
    }
    if (chord.named) {
        return std::string{NAMED_KEYSYMS[static_cast<std::size_t>(*chord.named)]};
    }
    for (const auto& [character, name] : PUNCTUATION_KEYSYMS) {
        if (character == chord.character) {
            return std::string{name};
        }
    }
    // A letter's keysym is its small letter; a digit's is the digit.
    return std::string(
        1, static_cast<char>(std::tolower(static_cast<unsigned char>(chord.character))));
}

}  // namespace

std::string shortcutTrigger(const KeyChord& chord) {
    std::string trigger;
    const std::pair<bool, std::string_view> modifiers[] = {
        {chord.modifiers.control, "CTRL"},
        {chord.modifiers.alt, "ALT"},
        {chord.modifiers.shift, "SHIFT"},
        {chord.modifiers.meta, "LOGO"},
    };
    for (const auto& [held, name] : modifiers) {
        if (held) {
            trigger.append(name).push_back('+');
        }
    }
    return trigger + keysymName(chord);
}

}  // namespace harumo
