#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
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
    // The merged slot is not what theirs holds, text or lock: the file needs writing again.
    bool differsFromTheirs = false;
};

struct BoardMerge {
    SlotBoard board;
    std::array<SlotMerge, SLOT_COUNT> perSlot;

    bool takesIn() const;  // the board differs from ours
    // The board differs from theirs, by content: only then has the file anything to gain from a
    // save. Two machines whose files a sync keeps in step would otherwise answer each other's
    // saves for ever.
    bool writesBack() const;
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
//
// A text the other side writes that this slot held here before is no change of the other side's
// own: it comes from a copy of the file taken before this program's last save (an editor, a sync
// client or a script that read the file a moment before the save and wrote it back after), and
// taking it would quietly undo what the user did here. Ours stays, with no clash to say.
using HeldBefore = std::function<bool(SlotIndex, const std::string&)>;
BoardMerge mergeBoards(const SlotBoard& base, const SlotBoard& ours, const SlotBoard& theirs,
                       const HeldBefore& heldBefore = {});

// The window's place follows the file unless this window moved since base. A window is not moved
// by another machine's window, but a save then writes the place the file holds.
std::optional<WindowPosition> mergePosition(const std::optional<WindowPosition>& base,
                                            const std::optional<WindowPosition>& ours,
                                            const std::optional<WindowPosition>& theirs);

}  // namespace harumo
