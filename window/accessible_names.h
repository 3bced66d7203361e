#pragma once

#include <string>
#include <string_view>

#include "store/slot_board.h"

namespace harumo {

// What a screen reader calls the controls, in the user's language. "%1" is the slot's number as
// the user counts (1 to 20), "%2" the copy button's caption.
struct NamePhrases {
    std::string row;        // "Slot %1"
    std::string copy;       // "Slot %1: %2 — copy"
    std::string copyEmpty;  // "Slot %1: empty — copy"
    std::string paste;      // "Capture the clipboard into slot %1"
    std::string lockGrey;   // "Slot %1 lock: grey, unlocked"
    std::string lockRed;    // "Slot %1 lock: red"
    std::string lockGreen;  // "Slot %1 lock: light green"
};

struct RowNames {
    std::string row;
    std::string lock;
    std::string copy;
    std::string paste;
    bool operator==(const RowNames&) const = default;
};

RowNames rowNames(SlotIndex n, std::string_view label, LockState state, const NamePhrases& phrases);

}  // namespace harumo
