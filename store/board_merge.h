#pragma once

#include <array>
#include <optional>
#include <vector>

#include "store/slot_board.h"
#include "store/slot_file.h"

namespace harumo {

// What the merge did to one slot.
struct SlotMerge {
    // The slot now holds a text or a lock that another program wrote.
    bool takenIn = false;
    // Both sides changed the text, each its own way: ours stays in the slot.
    bool clash = false;
    // Texts the slot no longer shows that the user may want back, newest last: the outside text
    // of a clash, or our text that an outside one replaced. Empty texts are not worth keeping.
    std::vector<SlotBoard::SharedText> earlierTexts;
};

struct BoardMerge {
    SlotBoard board;
    std::array<SlotMerge, SLOT_COUNT> perSlot;

    bool takesIn() const;                    // the board differs from ours
    std::vector<SlotIndex> clashes() const;  // top row first
};

// Whether slot n of both boards holds the very same text (not an equal copy) and lock: cheap,
// whatever the texts' sizes.
bool sameSlot(const SlotBoard& one, const SlotBoard& other, SlotIndex n);
bool sameSlots(const SlotBoard& one, const SlotBoard& other);

// Slot by slot against base, the version both sides started from (what this program last read or
// wrote): a side that changed a slot's text or lock has its way; where both changed a text to
// different ones, ours stays and theirs becomes an earlier text, so that nothing is lost. Text
// and lock are merged apart: a lock set here does not turn away a text written elsewhere.
BoardMerge mergeBoards(const SlotBoard& base, const SlotBoard& ours, const SlotBoard& theirs);

// The window's place follows the file unless this window moved since base. A window is not moved
// by another machine's window, but a save then writes the place the file holds.
std::optional<WindowPosition> mergePosition(const std::optional<WindowPosition>& base,
                                            const std::optional<WindowPosition>& ours,
                                            const std::optional<WindowPosition>& theirs);

}  // namespace harumo
