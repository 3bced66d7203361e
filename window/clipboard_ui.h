#pragma once

#include <string>

#include "store/result.h"
#include "store/slot_board.h"

namespace harumo {

struct ClipboardRead {
    // What a toolkit found when it asked for the clipboard's text. What a paste does with each
    // is decided once, in ClipboardExchange.
    enum class Outcome {
        Text,         // text arrived (possibly empty)
        NoText,       // the clipboard holds no text at all (a picture, files, nothing)
        Unavailable,  // the clipboard could not be opened: held by another program
        Refused,      // the owner offered text and then did not hand it over, or went away
        TimedOut,     // the owner stopped answering
        NotText,      // what arrived was of a type that is not text
        OutOfMemory,  // the text was too large to take in
    };
    Outcome outcome;
    std::string text;  // UTF-8; set only for Outcome::Text
};

// The system clipboard, and the beep that says a copy or a paste came to nothing.
class ClipboardUi {
public:
    // Empties the clipboard first. The text is the slot's own: a toolkit that can hand out the
    // board's bytes keeps it instead of a copy.
    virtual Result putClipboardText(SlotBoard::SharedText text) = 0;
    virtual ClipboardRead getClipboardText() = 0;
    virtual void beep() = 0;

protected:
    ~ClipboardUi() = default;
};

}  // namespace harumo
