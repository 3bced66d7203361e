#include "store/slot_board.h"

#include <cassert>
#include <cstddef>
#include <memory>
#include <utility>

namespace harumo {

LockState stateFromFlag(std::string_view flag) {
    if (flag == "R")
        return LockState::LockedRed;
    if (flag == "G")
        return LockState::LockedGreen;
    return LockState::Unlocked;
}

std::string_view flagOf(LockState state) {
    switch (state) {
        case LockState::Unlocked:
            return "C";
        case LockState::LockedRed:
            return "R";
        case LockState::LockedGreen:
            return "G";
    }
    return "C";
}

Colorref colorOf(LockState state) {
    switch (state) {
        case LockState::Unlocked:
            return COLOR_NORMAL;
        case LockState::LockedRed:
            return COLOR_RED;
        case LockState::LockedGreen:
            return COLOR_GREEN;
    }
    return COLOR_NORMAL;
}

bool pasteAllowed(LockState state) {
    switch (state) {
        case LockState::Unlocked:
            return true;
        case LockState::LockedRed:
        case LockState::LockedGreen:
            return false;
    }
    return false;
}

namespace {

LockState nextLockState(LockState state) {
    switch (state) {
        case LockState::Unlocked:
            return LockState::LockedRed;
        case LockState::LockedRed:
            return LockState::LockedGreen;
        case LockState::LockedGreen:
            return LockState::Unlocked;
    }
    return LockState::Unlocked;
}

std::size_t slotAt(SlotIndex n) {
    assert(n >= 0 && n < SLOT_COUNT);
    return static_cast<std::size_t>(n);
}

// One empty text for every empty slot of every board, so that a slot's text is never null.
const SlotBoard::SharedText& emptyText() {
    static const SlotBoard::SharedText empty = std::make_shared<const std::string>();
    return empty;
}

}  // namespace

SlotBoard::SlotBoard() {
    clear();
}

LockState SlotBoard::cycleLock(SlotIndex n) {
    Held& slot = slots_[slotAt(n)];
    slot.lock = nextLockState(slot.lock);
    return slot.lock;
}

bool SlotBoard::pasteAllowed(SlotIndex n) const {
    return harumo::pasteAllowed(lockState(n));
}

const std::string& SlotBoard::text(SlotIndex n) const {
    return *slots_[slotAt(n)].text;
}

void SlotBoard::setText(SlotIndex n, std::string text) {
    slots_[slotAt(n)].text =
        text.empty() ? emptyText() : std::make_shared<const std::string>(std::move(text));
}

SlotBoard::SharedText SlotBoard::sharedText(SlotIndex n) const {
    return slots_[slotAt(n)].text;
}

void SlotBoard::shareText(SlotIndex n, SharedText text) {
    if (!text) {
        text = emptyText();
    }
    slots_[slotAt(n)].text = std::move(text);
}

LockState SlotBoard::lockState(SlotIndex n) const {
    return slots_[slotAt(n)].lock;
}

void SlotBoard::setLockState(SlotIndex n, LockState state) {
    slots_[slotAt(n)].lock = state;
}

void SlotBoard::clear() {
    for (Held& slot : slots_) {
        slot = Held{emptyText(), LockState::Unlocked};
    }
}

bool SlotBoard::operator==(const SlotBoard& other) const {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (*slots_[i].text != *other.slots_[i].text || slots_[i].lock != other.slots_[i].lock) {
            return false;
        }
    }
    return true;
}

}  // namespace harumo
