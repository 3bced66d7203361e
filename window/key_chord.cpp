#include "window/key_chord.h"

#include <array>
#include <cctype>
#include <charconv>
#include <utility>

namespace harumo {

namespace {

struct NamedKeyText {
    NamedKey key;
    std::string_view text;  // how Qt's portable text writes it
    std::string_view also;  // a longer spelling that is read as well
};

constexpr std::array<NamedKeyText, 17> NAMED_KEYS{{
    {NamedKey::Space, "Space", "Space"},
    {NamedKey::Escape, "Esc", "Escape"},
    {NamedKey::Tab, "Tab", "Tab"},
    {NamedKey::Backspace, "Backspace", "Backspace"},
    {NamedKey::Return, "Return", "Enter"},
    {NamedKey::Insert, "Ins", "Insert"},
    {NamedKey::Delete, "Del", "Delete"},
    {NamedKey::Pause, "Pause", "Break"},
    {NamedKey::Print, "Print", "PrintScreen"},
    {NamedKey::Home, "Home", "Home"},
    {NamedKey::End, "End", "End"},
    {NamedKey::Left, "Left", "Left"},
    {NamedKey::Up, "Up", "Up"},
    {NamedKey::Right, "Right", "Right"},
    {NamedKey::Down, "Down", "Down"},
    {NamedKey::PageUp, "PgUp", "PageUp"},
    {NamedKey::PageDown, "PgDown", "PageDown"},
}};

constexpr std::string_view PUNCTUATION = ",.-=/;'[]\\`";

bool sameName(std::string_view one, std::string_view other) {
    if (one.size() != other.size()) {
        return false;
    }
    for (std::size_t i = 0; i < one.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(one[i])) !=
            std::tolower(static_cast<unsigned char>(other[i]))) {
            return false;
        }
    }
    return true;
}

// False when the part is no modifier.
bool addModifier(KeyModifiers& modifiers, std::string_view part) {
    bool* flag = nullptr;
    if (sameName(part, "Ctrl") || sameName(part, "Control")) {
        flag = &modifiers.control;
    } else if (sameName(part, "Alt")) {
        flag = &modifiers.alt;
    } else if (sameName(part, "Shift")) {
        flag = &modifiers.shift;
    } else if (sameName(part, "Meta") || sameName(part, "Super") || sameName(part, "Win")) {
        flag = &modifiers.meta;
    }
    if (flag == nullptr || *flag) {
        return false;  // a modifier named twice is a slip, not a key
    }
    *flag = true;
    return true;
}

bool setKey(KeyChord& chord, std::string_view part) {
    if (part.size() == 1) {
        const char c = part.front();
        if (std::isalnum(static_cast<unsigned char>(c)) != 0 ||
            PUNCTUATION.find(c) != std::string_view::npos) {
            chord.character = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            return true;
        }
        return false;
    }
    if (part.size() >= 2 && (part.front() == 'F' || part.front() == 'f')) {
        int number = 0;
        const std::string_view digits = part.substr(1);
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), number);
        if (error == std::errc{} && end == digits.data() + digits.size() && digits.front() != '0' &&
            number >= 1 && number <= HIGHEST_FUNCTION_KEY) {
            chord.function = number;
            return true;
        }
    }
    for (const NamedKeyText& named : NAMED_KEYS) {
        if (sameName(part, named.text) || sameName(part, named.also)) {
            chord.named = named.key;
            return true;
        }
    }
    return false;
}

}  // namespace

std::string_view trimBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::optional<KeyChord> parseKeyChord(std::string_view text) {
    text = trimBlanks(text);
    if (text.empty()) {
        return std::nullopt;
    }
    KeyChord chord;
    // The key comes last; it may itself be "+" only in Qt's text, which this program does not take.
    while (true) {
        const std::size_t plus = text.find('+');
        const std::string_view part = trimBlanks(text.substr(0, plus));
        if (plus == std::string_view::npos) {
            return setKey(chord, part) ? std::optional{chord} : std::nullopt;
        }
        if (!addModifier(chord.modifiers, part)) {
            return std::nullopt;
        }
        text.remove_prefix(plus + 1);
    }
}

std::string keyChordText(const KeyChord& chord) {
    std::string text;
    const std::pair<bool, std::string_view> modifiers[] = {
        {chord.modifiers.control, "Ctrl"},
        {chord.modifiers.alt, "Alt"},
        {chord.modifiers.shift, "Shift"},
        {chord.modifiers.meta, "Meta"},
    };
    for (const auto& [held, name] : modifiers) {
        if (held) {
            text.append(name).push_back('+');
        }
    }
    if (chord.character != 0) {
        text.push_back(chord.character);
    } else if (chord.function != 0) {
        text += "F" + std::to_string(chord.function);
    } else if (chord.named) {
        for (const NamedKeyText& named : NAMED_KEYS) {
            if (named.key == *chord.named) {
                text.append(named.text);
            }
        }
    }
    return text;
}

}  // namespace harumo
