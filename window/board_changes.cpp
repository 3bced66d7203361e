#include "window/board_changes.h"

#include <algorithm>
#include <utility>

namespace harumo {

BoardChanges::BoardChanges(SlotBoard& board, BoardHistory& history, Changed changed)
    : board_{board}, history_{history}, changed_{std::move(changed)} {
}

bool BoardChanges::setText(ChangeKind kind, SlotIndex n, std::string text) {
    if (!board_.pasteAllowed(n)) {
        return false;
    }
    if (board_.text(n) == text) {
        return true;
    }
    const SlotContent before = contentOf(board_, n);
    board_.setText(n, std::move(text));
    history_.record(kind, n, before, contentOf(board_, n));
    changed_({n});
    return true;
}

void BoardChanges::setLock(SlotIndex n, LockState lock) {
    if (board_.lockState(n) == lock) {
        return;
    }
    const SlotContent before = contentOf(board_, n);
    board_.setLockState(n, lock);
    history_.record(ChangeKind::Lock, n, before, contentOf(board_, n));
    changed_({n});
}

void BoardChanges::swap(SlotIndex a, SlotIndex b) {
    if (a == b) {
        return;
    }
    const SlotContent first = contentOf(board_, a);
    const SlotContent second = contentOf(board_, b);
    putContent(board_, a, second);
    putContent(board_, b, first);
    HistoryStep step{ChangeKind::Move, a, {}};
    step.add(a, first, second);
    step.add(b, second, first);
    history_.record(std::move(step));
    changed_({std::min(a, b), std::max(a, b)});
}

bool BoardChanges::undo() {
    const std::vector<SlotIndex> rows = history_.undo(board_);
    if (rows.empty()) {
        return false;
    }
    changed_(rows);
    return true;
}

bool BoardChanges::redo() {
    const std::vector<SlotIndex> rows = history_.redo(board_);
    if (rows.empty()) {
        return false;
    }
    changed_(rows);
    return true;
}

bool BoardChanges::bringBack(SlotIndex n, std::size_t earlier) {
    if (!board_.pasteAllowed(n) || !history_.bringBack(board_, n, earlier)) {
        return false;
    }
    changed_({n});
    return true;
}

void BoardChanges::forget(SlotIndex n) {
    history_.forget(n);
    changed_({});
}

}  // namespace harumo
