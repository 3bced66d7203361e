#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <vector>

#include "store/slot_board.h"

namespace harumo {

// What a step of the history did, so that a menu can name it ("Undo paste into slot 3") in the
// user's language. Its word in the history file is the one historyWordOf gives.
enum class ChangeKind { Paste, Edit, Clear, Drop, Move, Lock, BringBack, Outside };

// One slot's text and lock as a step saw them. The text is shared with the board.
struct SlotContent {
    SlotBoard::SharedText text;  // never null
    LockState lock = LockState::Unlocked;
    bool operator==(const SlotContent& other) const;
};

SlotContent contentOf(const SlotBoard& board, SlotIndex n);
void putContent(SlotBoard& board, SlotIndex n, const SlotContent& content);

struct SlotChange {
    SlotIndex slot;
    SlotContent before;
    SlotContent after;
    bool operator==(const SlotChange&) const = default;
};

// One change Undo takes back as a whole: a paste touches one slot, a move two, a change taken in
// from another program any number.
struct HistoryStep {
    ChangeKind kind;
    SlotIndex slot;  // the one its name gives: the slot acted on, or the first one changed
    std::vector<SlotChange> changes;

    void add(SlotIndex n, SlotContent before, SlotContent after);
    bool operator==(const HistoryStep&) const = default;
};

// Bounds of what the history keeps beyond the board. Each slot keeps its last
// EARLIER_TEXTS_PER_SLOT earlier texts whatever the other slots do, as long as all that is kept
// stays within HISTORY_BYTES; past that, the oldest steps go first, then the oldest earlier
// texts, but never a slot's newest earlier text, nor the step Undo takes next unless it alone is
// too big.
inline constexpr std::size_t EARLIER_TEXTS_PER_SLOT = 10;
inline constexpr std::size_t HISTORY_STEPS = 100;  // of Undo, and as many of Redo
inline constexpr std::size_t HISTORY_BYTES = std::size_t{64} << 20;

// The changes Undo and Redo take back and make again, and each slot's earlier texts: every text
// a change took out of a slot (an empty one is not worth keeping). The board is changed first,
// by whoever changes it, and the change recorded here afterwards; undo and redo change the board
// themselves. A text that comes back into a slot by any way leaves its earlier texts, and the
// one it replaces joins them, so that an undone change that a new one then cuts off from Redo
// still leaves its text at hand. A move takes the earlier texts of the two slots with their texts.
//
// A copy shares the texts: a snapshot for a save in the background costs a few pointers.
class BoardHistory {
public:
    struct Earlier {
        SlotIndex slot;
        SlotBoard::SharedText text;
        bool operator==(const Earlier& other) const;
    };

    // A change of one slot the board has just made. Nothing is recorded when nothing changed.
    void record(ChangeKind kind, SlotIndex n, const SlotContent& before, const SlotContent& after);
    // A change of any number of slots as one step; a step without changes is not recorded.
    void record(HistoryStep step);
    // A text the slot did not hold, kept among its earlier texts as the newest one: the other
    // side's text where two programs changed one slot at once.
    void addEarlierText(SlotIndex n, SlotBoard::SharedText text);

    // The steps Undo and Redo would take next; nothing when there are none.
    const HistoryStep* nextUndo() const;
    const HistoryStep* nextRedo() const;
    // Puts the board back as it was before the next step, or as the step left it; the slots it
    // changed, top row first, or nothing when there was nothing to take back or make again.
    std::vector<SlotIndex> undo(SlotBoard& board);
    std::vector<SlotIndex> redo(SlotBoard& board);

    // Newest first.
    std::vector<SlotBoard::SharedText> earlierTexts(SlotIndex n) const;
    // Whether slot n held this text before, as far as the history goes back: among its earlier
    // texts, or what a step found in it or left there, an empty text too.
    bool heldBefore(SlotIndex n, const std::string& text) const;
    // Puts earlier text number index (0 is the newest) back into slot n as a step of its own.
    // False when there is no such text.
    bool bringBack(SlotBoard& board, SlotIndex n, std::size_t index);
    // Slot n's earlier texts go, and with them every step that holds a text of that slot.
    void forget(SlotIndex n);

    void clear();
    bool empty() const;
    std::size_t bytes() const { return bytes_; }

    // What the history file holds and gives back: each in order, oldest first.
    const std::deque<HistoryStep>& undoSteps() const { return undo_; }
    const std::deque<HistoryStep>& redoSteps() const { return redo_; }
    const std::deque<Earlier>& earlier() const { return earlier_; }
    // A history as it was saved, within the bounds that hold now.
    void restore(std::deque<HistoryStep> undo, std::deque<HistoryStep> redo,
                 std::deque<Earlier> earlier);

    bool operator==(const BoardHistory&) const;

private:
    void apply(SlotBoard& board, const HistoryStep& step, bool backwards,
               std::vector<SlotIndex>& touched);
    void textReplaced(SlotIndex n, const SlotBoard::SharedText& gone,
                      const SlotBoard::SharedText& come);
    void pushEarlier(SlotIndex n, SlotBoard::SharedText text);
    void dropEarlier(SlotIndex n, const std::string& text);
    void swapEarlier(SlotIndex a, SlotIndex b);
    void keepWithinBounds();
    bool dropOldestEarlier();
    void recount();

    std::deque<HistoryStep> undo_;  // oldest first: back() is the next to undo
    std::deque<HistoryStep> redo_;  // back() is the next to redo
    std::deque<Earlier> earlier_;   // every slot's, oldest first
    std::size_t bytes_ = 0;
};

}  // namespace harumo
