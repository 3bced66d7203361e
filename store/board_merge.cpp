#include "store/board_merge.h"

#include <utility>

namespace harumo {

namespace {

bool sameText(const SlotBoard::SharedText& a, const SlotBoard::SharedText& b) {
    return a == b || *a == *b;
}

void keepEarlier(SlotMerge& merge, SlotBoard::SharedText text) {
    if (!text->empty()) {
        merge.earlierTexts.push_back(std::move(text));
    }
}

// Ours is in the slot already: only what theirs brings changes it.
SlotMerge mergeSlot(SlotIndex n, const SlotBoard& base, const SlotBoard& ours,
                    const SlotBoard& theirs, const HeldBefore& heldBefore, SlotBoard& merged) {
    SlotMerge merge;
    const SlotBoard::SharedText baseText = base.sharedText(n);
    const SlotBoard::SharedText ourText = ours.sharedText(n);
    const SlotBoard::SharedText theirText = theirs.sharedText(n);
    const bool theirChange = !sameText(theirText, baseText) && !sameText(theirText, ourText);
    if (theirChange && !(heldBefore && heldBefore(n, *theirText))) {
        if (sameText(ourText, baseText)) {
            merged.shareText(n, theirText);
            merge.takenIn = true;
            keepEarlier(merge, ourText);
        } else {
            merge.clash = true;
            keepEarlier(merge, theirText);
        }
    }
    const LockState baseLock = base.lockState(n);
    const LockState theirLock = theirs.lockState(n);
    if (theirLock != baseLock && ours.lockState(n) == baseLock) {
        merged.setLockState(n, theirLock);
        merge.takenIn = true;
    }
    merge.differsFromTheirs =
        !sameText(merged.sharedText(n), theirText) || merged.lockState(n) != theirLock;
    return merge;
}

}  // namespace

bool sameSlot(const SlotBoard& one, const SlotBoard& other, SlotIndex n) {
    return one.sharedText(n) == other.sharedText(n) && one.lockState(n) == other.lockState(n);
}

bool sameSlots(const SlotBoard& one, const SlotBoard& other) {
    for (SlotIndex n = 0; n < SLOT_COUNT; ++n) {
        if (!sameSlot(one, other, n)) {
            return false;
        }
    }
    return true;
}

bool BoardMerge::takesIn() const {
    for (const SlotMerge& slot : perSlot) {
        if (slot.takenIn) {
            return true;
        }
    }
    return false;
}

bool BoardMerge::writesBack() const {
    for (const SlotMerge& slot : perSlot) {
        if (slot.differsFromTheirs) {
            return true;
        }
    }
    return false;
}

std::vector<SlotIndex> BoardMerge::clashes() const {
    std::vector<SlotIndex> found;
    for (SlotIndex n = 0; n < SLOT_COUNT; ++n) {
        if (perSlot[static_cast<std::size_t>(n)].clash) {
            found.push_back(n);
        }
    }
    return found;
}

BoardMerge mergeBoards(const SlotBoard& base, const SlotBoard& ours, const SlotBoard& theirs,
                       const HeldBefore& heldBefore) {
    BoardMerge result{ours, {}};
    for (SlotIndex n = 0; n < SLOT_COUNT; ++n) {
        result.perSlot[static_cast<std::size_t>(n)] =
            mergeSlot(n, base, ours, theirs, heldBefore, result.board);
    }
    return result;
}

std::optional<WindowPosition> mergePosition(const std::optional<WindowPosition>& base,
                                            const std::optional<WindowPosition>& ours,
                                            const std::optional<WindowPosition>& theirs) {
    if (ours && ours != base) {
        return ours;
    }
    return theirs ? theirs : ours;
}

}  // namespace harumo
