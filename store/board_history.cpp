#include "store/board_history.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <utility>

namespace harumo {

namespace {

bool sameText(const SlotBoard::SharedText& a, const SlotBoard::SharedText& b) {
    return a == b || *a == *b;
}

std::size_t bytesOf(const HistoryStep& step) {
    std::size_t bytes = 0;
    for (const SlotChange& change : step.changes) {
        bytes += change.before.text->size() + change.after.text->size();
    }
    return bytes;
}

bool holdsSlot(const HistoryStep& step, SlotIndex n) {
    return std::ranges::any_of(step.changes,
                               [n](const SlotChange& change) { return change.slot == n; });
}

SlotBoard::SharedText nonNull(SlotBoard::SharedText text) {
    if (!text) {
        static const SlotBoard::SharedText empty = std::make_shared<const std::string>();
        text = empty;
    }
    return text;
}

}  // namespace

bool SlotContent::operator==(const SlotContent& other) const {
    return lock == other.lock && sameText(text, other.text);
}

bool BoardHistory::Earlier::operator==(const Earlier& other) const {
    return slot == other.slot && sameText(text, other.text);
}

SlotContent contentOf(const SlotBoard& board, SlotIndex n) {
    return SlotContent{board.sharedText(n), board.lockState(n)};
}

void putContent(SlotBoard& board, SlotIndex n, const SlotContent& content) {
    board.shareText(n, content.text);
    board.setLockState(n, content.lock);
}

void HistoryStep::add(SlotIndex n, SlotContent before, SlotContent after) {
    before.text = nonNull(std::move(before.text));
    after.text = nonNull(std::move(after.text));
    changes.push_back(SlotChange{n, std::move(before), std::move(after)});
}

void BoardHistory::record(ChangeKind kind, SlotIndex n, const SlotContent& before,
                          const SlotContent& after) {
    HistoryStep step{kind, n, {}};
    step.add(n, before, after);
    record(std::move(step));
}

void BoardHistory::record(HistoryStep step) {
    // A move of two equal slots still takes their earlier texts along.
    if (step.kind != ChangeKind::Move) {
        std::erase_if(step.changes,
                      [](const SlotChange& change) { return change.before == change.after; });
    }
    if (step.changes.empty()) {
        return;
    }
    if (step.kind == ChangeKind::Move && step.changes.size() == 2) {
        swapEarlier(step.changes[0].slot, step.changes[1].slot);
    } else {
        for (const SlotChange& change : step.changes) {
            textReplaced(change.slot, change.before.text, change.after.text);
        }
    }
    redo_.clear();
    undo_.push_back(std::move(step));
    while (undo_.size() > HISTORY_STEPS) {
        undo_.pop_front();
    }
    recount();
    keepWithinBounds();
}

void BoardHistory::addEarlierText(SlotIndex n, SlotBoard::SharedText text) {
    if (!text || text->empty()) {
        return;
    }
    pushEarlier(n, std::move(text));
    recount();
    keepWithinBounds();
}

const HistoryStep* BoardHistory::nextUndo() const {
    return undo_.empty() ? nullptr : &undo_.back();
}

const HistoryStep* BoardHistory::nextRedo() const {
    return redo_.empty() ? nullptr : &redo_.back();
}

std::vector<SlotIndex> BoardHistory::undo(SlotBoard& board) {
    std::vector<SlotIndex> touched;
    if (undo_.empty()) {
        return touched;
    }
    HistoryStep step = std::move(undo_.back());
    undo_.pop_back();
    apply(board, step, true, touched);
    redo_.push_back(std::move(step));
    recount();
    keepWithinBounds();
    return touched;
}

std::vector<SlotIndex> BoardHistory::redo(SlotBoard& board) {
    std::vector<SlotIndex> touched;
    if (redo_.empty()) {
        return touched;
    }
    HistoryStep step = std::move(redo_.back());
    redo_.pop_back();
    apply(board, step, false, touched);
    undo_.push_back(std::move(step));
    recount();
    keepWithinBounds();
    return touched;
}

// A slot holds what the step says, whatever it holds now: a change that reached it without a
// step of its own is taken back with the rest, and its text is kept among the earlier ones.
void BoardHistory::apply(SlotBoard& board, const HistoryStep& step, bool backwards,
                         std::vector<SlotIndex>& touched) {
    const bool move = step.kind == ChangeKind::Move && step.changes.size() == 2;
    for (const SlotChange& change : step.changes) {
        const SlotContent& target = backwards ? change.before : change.after;
        if (!move) {
            textReplaced(change.slot, board.sharedText(change.slot), target.text);
        }
        putContent(board, change.slot, target);
        touched.push_back(change.slot);
    }
    if (move) {
        swapEarlier(step.changes[0].slot, step.changes[1].slot);
    }
    std::ranges::sort(touched);
    touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
}

bool BoardHistory::heldBefore(SlotIndex n, const std::string& text) const {
    const auto same = [&text](const SlotBoard::SharedText& held) {
        return held->size() == text.size() && *held == text;
    };
    for (const Earlier& earlier : earlier_) {
        if (earlier.slot == n && same(earlier.text)) {
            return true;
        }
    }
    for (const std::deque<HistoryStep>* steps : {&undo_, &redo_}) {
        for (const HistoryStep& step : *steps) {
            for (const SlotChange& change : step.changes) {
                if (change.slot == n && (same(change.before.text) || same(change.after.text))) {
                    return true;
                }
            }
        }
    }
    return false;
}

std::vector<SlotBoard::SharedText> BoardHistory::earlierTexts(SlotIndex n) const {
    std::vector<SlotBoard::SharedText> texts;
    for (const Earlier& earlier : earlier_) {
        if (earlier.slot == n) {
            texts.push_back(earlier.text);
        }
    }
    std::ranges::reverse(texts);
    return texts;
}

bool BoardHistory::bringBack(SlotBoard& board, SlotIndex n, std::size_t index) {
    const std::vector<SlotBoard::SharedText> texts = earlierTexts(n);
    if (index >= texts.size()) {
        return false;
    }
    const SlotContent before = contentOf(board, n);
    const SlotContent after{texts[index], before.lock};
    putContent(board, n, after);
    record(ChangeKind::BringBack, n, before, after);
    return true;
}

void BoardHistory::forget(SlotIndex n) {
    std::erase_if(earlier_, [n](const Earlier& earlier) { return earlier.slot == n; });
    std::erase_if(undo_, [n](const HistoryStep& step) { return holdsSlot(step, n); });
    std::erase_if(redo_, [n](const HistoryStep& step) { return holdsSlot(step, n); });
    recount();
}

void BoardHistory::clear() {
    undo_.clear();
    redo_.clear();
    earlier_.clear();
    bytes_ = 0;
}

bool BoardHistory::empty() const {
    return undo_.empty() && redo_.empty() && earlier_.empty();
}

void BoardHistory::restore(std::deque<HistoryStep> undo, std::deque<HistoryStep> redo,
                           std::deque<Earlier> earlier) {
    clear();
    undo_ = std::move(undo);
    redo_ = std::move(redo);
    while (undo_.size() > HISTORY_STEPS) {
        undo_.pop_front();
    }
    while (redo_.size() > HISTORY_STEPS) {
        redo_.pop_front();
    }
    for (Earlier& kept : earlier) {
        if (kept.text && !kept.text->empty()) {
            pushEarlier(kept.slot, std::move(kept.text));
        }
    }
    recount();
    keepWithinBounds();
}

bool BoardHistory::operator==(const BoardHistory& other) const {
    return undo_ == other.undo_ && redo_ == other.redo_ && earlier_ == other.earlier_;
}

void BoardHistory::textReplaced(SlotIndex n, const SlotBoard::SharedText& gone,
                                const SlotBoard::SharedText& come) {
    if (sameText(gone, come)) {
        return;
    }
    dropEarlier(n, *come);
    if (!gone->empty()) {
        pushEarlier(n, gone);
    }
}

void BoardHistory::pushEarlier(SlotIndex n, SlotBoard::SharedText text) {
    dropEarlier(n, *text);
    earlier_.push_back(Earlier{n, std::move(text)});
    const auto count =
        std::ranges::count_if(earlier_, [n](const Earlier& earlier) { return earlier.slot == n; });
    if (static_cast<std::size_t>(count) > EARLIER_TEXTS_PER_SLOT) {
        earlier_.erase(std::ranges::find_if(
            earlier_, [n](const Earlier& earlier) { return earlier.slot == n; }));
    }
}

void BoardHistory::dropEarlier(SlotIndex n, const std::string& text) {
    std::erase_if(earlier_, [&](const Earlier& earlier) {
        return earlier.slot == n && *earlier.text == text;
    });
}

void BoardHistory::swapEarlier(SlotIndex a, SlotIndex b) {
    for (Earlier& earlier : earlier_) {
        if (earlier.slot == a) {
            earlier.slot = b;
        } else if (earlier.slot == b) {
            earlier.slot = a;
        }
    }
}

// Steps go before earlier texts, since the text a step took out of a slot is among them anyway;
// but the step Undo takes next goes last, so that the change just made can always be taken back.
void BoardHistory::keepWithinBounds() {
    while (bytes_ > HISTORY_BYTES) {
        if (undo_.size() > 1) {
            bytes_ -= bytesOf(undo_.front());
            undo_.pop_front();
        } else if (!redo_.empty()) {
            bytes_ -= bytesOf(redo_.front());  // the step furthest from the board as it is
            redo_.pop_front();
        } else if (!dropOldestEarlier()) {
            if (undo_.empty()) {
                return;
            }
            bytes_ -= bytesOf(undo_.front());
            undo_.pop_front();
        }
    }
}

bool BoardHistory::dropOldestEarlier() {
    for (auto it = earlier_.begin(); it != earlier_.end(); ++it) {
        const SlotIndex n = it->slot;
        const bool newest = std::none_of(std::next(it), earlier_.end(),
                                         [n](const Earlier& later) { return later.slot == n; });
        if (!newest) {
            bytes_ -= it->text->size();
            earlier_.erase(it);
            return true;
        }
    }
    return false;
}

void BoardHistory::recount() {
    bytes_ = 0;
    for (const HistoryStep& step : undo_) {
        bytes_ += bytesOf(step);
    }
    for (const HistoryStep& step : redo_) {
        bytes_ += bytesOf(step);
    }
    for (const Earlier& earlier : earlier_) {
        bytes_ += earlier.text->size();
    }
}

}  // namespace harumo
