#pragma once

#include <string>

#include "store/slot_file.h"
#include "window/key_chord.h"

namespace harumo {

// The desktop key when date.ini names none: Ctrl+Alt+Ins. No desktop takes it for itself (Ctrl+Alt
// with a function key switches consoles on Linux), and Insert types no character, so it cannot be
// the AltGr of a layout, which Windows reports as Ctrl+Alt.
inline constexpr KeyChord DEFAULT_DESKTOP_KEY{.modifiers = {.control = true, .alt = true},
                                              .named = NamedKey::Insert};

enum class DesktopKeyUse { On, Off, Unreadable };
enum class PasteBack { On, Off };

struct KeySettings {
    DesktopKeyUse use = DesktopKeyUse::On;
    KeyChord chord = DEFAULT_DESKTOP_KEY;  // for DesktopKeyUse::On
    std::string written;                   // Show as written, for DesktopKeyUse::Unreadable
    PasteBack pasteBack = PasteBack::On;
    bool operator==(const KeySettings&) const = default;
};

// Show missing: the default key; Show empty: no desktop key; PasteBack=0: no paste after a choice.
KeySettings keySettingsOf(const KeysSection& section);

}  // namespace harumo
