#include "window/key_settings.h"

namespace harumo {

KeySettings keySettingsOf(const KeysSection& section) {
    KeySettings settings;
    if (section.show) {
        if (trimBlanks(*section.show).empty()) {
            settings.use = DesktopKeyUse::Off;
        } else if (const std::optional<KeyChord> chord = parseKeyChord(*section.show)) {
            settings.chord = *chord;
        } else {
            settings.use = DesktopKeyUse::Unreadable;
            settings.written = *section.show;
        }
    }
    if (section.pasteBack && trimBlanks(*section.pasteBack) == "0") {
        settings.pasteBack = PasteBack::Off;
    }
    return settings;
}

}  // namespace harumo
