#include "store/board_history.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace harumo {
namespace {

SlotBoard::SharedText shared(std::string text) {
    return std::make_shared<const std::string>(std::move(text));
}

std::vector<std::string> earlierOf(const BoardHistory& history, SlotIndex n) {
    std::vector<std::string> texts;
    for (const SlotBoard::SharedText& text : history.earlierTexts(n)) {
        texts.push_back(*text);
    }
    return texts;
}

// What the window does for a paste: change the board, then record it.
void paste(SlotBoard& board, BoardHistory& history, SlotIndex n, std::string text,
           ChangeKind kind = ChangeKind::Paste) {
    const SlotContent before = contentOf(board, n);
    board.setText(n, std::move(text));
    history.record(kind, n, before, contentOf(board, n));
}

void lock(SlotBoard& board, BoardHistory& history, SlotIndex n, LockState state) {
    const SlotContent before = contentOf(board, n);
    board.setLockState(n, state);
    history.record(ChangeKind::Lock, n, before, contentOf(board, n));
}

void move(SlotBoard& board, BoardHistory& history, SlotIndex a, SlotIndex b) {
    HistoryStep step{ChangeKind::Move, a, {}};
    const SlotContent first = contentOf(board, a);
    const SlotContent second = contentOf(board, b);
    putContent(board, a, second);
    putContent(board, b, first);
    step.add(a, first, second);
    step.add(b, second, first);
    history.record(std::move(step));
}

using Texts = std::vector<std::string>;

TEST(BoardHistory, UndoAndRedoWalkBackAndForthAndKeepEveryReplacedText) {
    SlotBoard board;
    BoardHistory history;
    paste(board, history, 3, "one");
    paste(board, history, 3, "two");
    paste(board, history, 3, "three");
    ASSERT_EQ(history.nextUndo()->kind, ChangeKind::Paste);
    EXPECT_EQ(history.nextUndo()->slot, 3);
    EXPECT_EQ(earlierOf(history, 3), (Texts{"two", "one"}));

    EXPECT_EQ(history.undo(board), std::vector<SlotIndex>{3});
    EXPECT_EQ(board.text(3), "two");
    EXPECT_EQ(earlierOf(history, 3), (Texts{"three", "one"}));
    static_cast<void>(history.undo(board));
    static_cast<void>(history.undo(board));
    EXPECT_EQ(board.text(3), "");
    EXPECT_TRUE(history.undo(board).empty()) << "nothing more to take back";
    EXPECT_EQ(history.nextUndo(), nullptr);

    static_cast<void>(history.redo(board));
    static_cast<void>(history.redo(board));
    EXPECT_EQ(board.text(3), "two");
    EXPECT_EQ(earlierOf(history, 3), (Texts{"one", "three"}));

    // A new change cuts Redo off; the text it would have made again stays at hand.
    paste(board, history, 3, "four");
    EXPECT_EQ(history.nextRedo(), nullptr);
    EXPECT_TRUE(history.redo(board).empty());
    EXPECT_EQ(earlierOf(history, 3), (Texts{"two", "one", "three"}));
}

TEST(BoardHistory, AChangeThatChangesNothingIsNoStep) {
    SlotBoard board;
    BoardHistory history;
    paste(board, history, 0, "");
    lock(board, history, 0, LockState::Unlocked);
    EXPECT_TRUE(history.empty());
}

TEST(BoardHistory, ALockStepTakesBackTheLockAloneAndKeepsNoText) {
    SlotBoard board;
    BoardHistory history;
    paste(board, history, 1, "kept");
    lock(board, history, 1, LockState::LockedRed);
    EXPECT_EQ(history.nextUndo()->kind, ChangeKind::Lock);
    static_cast<void>(history.undo(board));
    EXPECT_EQ(board.lockState(1), LockState::Unlocked);
    EXPECT_EQ(board.text(1), "kept");
    EXPECT_TRUE(earlierOf(history, 1).empty());
}

TEST(BoardHistory, EachSlotKeepsItsLastTenEarlierTextsWhateverTheOthersDo) {
    SlotBoard board;
    BoardHistory history;
    for (int i = 1; i <= 15; ++i) {
        paste(board, history, 0, "a" + std::to_string(i));
    }
    for (int i = 1; i <= 300; ++i) {
        paste(board, history, 1, "b" + std::to_string(i));
    }
    const Texts kept = earlierOf(history, 0);
    ASSERT_EQ(kept.size(), EARLIER_TEXTS_PER_SLOT);
    EXPECT_EQ(kept.front(), "a14");
    EXPECT_EQ(kept.back(), "a5");
    EXPECT_EQ(earlierOf(history, 1).size(), EARLIER_TEXTS_PER_SLOT);
    EXPECT_EQ(history.undoSteps().size(), HISTORY_STEPS);
}

TEST(BoardHistory, PastTheBoundTheOldestTextsGoButNeverASlotsNewest) {
    SlotBoard board;
    BoardHistory history;
    paste(board, history, 5, "small");
    paste(board, history, 5, "small, replaced");
    const std::size_t big = HISTORY_BYTES / 6;
    for (char c = 'a'; c < 'a' + 9; ++c) {
        paste(board, history, 0, std::string(big, c));
    }
    EXPECT_LE(history.bytes(), HISTORY_BYTES);
    const std::vector<SlotBoard::SharedText> slot0 = history.earlierTexts(0);
    ASSERT_FALSE(slot0.empty());
    EXPECT_EQ(slot0.front()->front(), 'h') << "the newest earlier text stays";
    EXPECT_LT(slot0.size(), 8u) << "older big texts went";
    EXPECT_EQ(earlierOf(history, 5), Texts{"small"}) << "another slot's newest stays";
    ASSERT_NE(history.nextUndo(), nullptr) << "the change just made can be taken back";
    EXPECT_EQ(history.nextUndo()->changes.front().after.text->front(), 'i');
}

TEST(BoardHistory, AMoveTakesTextLockAndEarlierTextsAlongAndUndoSwapsBack) {
    SlotBoard board;
    BoardHistory history;
    paste(board, history, 2, "old two");
    paste(board, history, 2, "two");
    lock(board, history, 2, LockState::LockedGreen);
    paste(board, history, 3, "three");
    move(board, history, 2, 3);
    EXPECT_EQ(board.text(2), "three");
    EXPECT_EQ(board.text(3), "two");
    EXPECT_EQ(board.lockState(3), LockState::LockedGreen);
    EXPECT_EQ(earlierOf(history, 3), Texts{"old two"});
    EXPECT_TRUE(earlierOf(history, 2).empty());

    EXPECT_EQ(history.undo(board), (std::vector<SlotIndex>{2, 3}));
    EXPECT_EQ(board.text(2), "two");
    EXPECT_EQ(board.lockState(2), LockState::LockedGreen);
    EXPECT_EQ(earlierOf(history, 2), Texts{"old two"});
    static_cast<void>(history.redo(board));
    EXPECT_EQ(earlierOf(history, 3), Texts{"old two"});
}

TEST(BoardHistory, BringingBackSwapsTheTextWithAnEarlierOneAsAStepOfItsOwn) {
    SlotBoard board;
    BoardHistory history;
    paste(board, history, 4, "first");
    paste(board, history, 4, "second");
    paste(board, history, 4, "third");
    ASSERT_EQ(earlierOf(history, 4), (Texts{"second", "first"}));
    EXPECT_FALSE(history.bringBack(board, 4, 2));
    ASSERT_TRUE(history.bringBack(board, 4, 1));
    EXPECT_EQ(board.text(4), "first");
    EXPECT_EQ(earlierOf(history, 4), (Texts{"third", "second"}));
    EXPECT_EQ(history.nextUndo()->kind, ChangeKind::BringBack);
    static_cast<void>(history.undo(board));
    EXPECT_EQ(board.text(4), "third");
    EXPECT_EQ(earlierOf(history, 4), (Texts{"first", "second"}));
}

TEST(BoardHistory, ForgettingASlotDropsItsEarlierTextsAndEveryStepHoldingItsTexts) {
    SlotBoard board;
    BoardHistory history;
    paste(board, history, 0, "secret");
    paste(board, history, 0, "public");
    paste(board, history, 1, "other");
    paste(board, history, 1, "other, again");
    history.forget(0);
    EXPECT_TRUE(earlierOf(history, 0).empty());
    EXPECT_EQ(earlierOf(history, 1), Texts{"other"});
    for (const HistoryStep& step : history.undoSteps()) {
        EXPECT_EQ(step.slot, 1);
    }
    EXPECT_EQ(history.undoSteps().size(), 2u);
    EXPECT_EQ(board.text(0), "public") << "the slot itself is left alone";
}

TEST(BoardHistory, AnOutsideChangeOfSeveralSlotsIsOneStepAndItsOtherTextIsKept) {
    SlotBoard board;
    BoardHistory history;
    paste(board, history, 7, "ours");
    HistoryStep step{ChangeKind::Outside, 2, {}};
    for (const SlotIndex n : {9, 2}) {
        const SlotContent before = contentOf(board, n);
        board.setText(n, "theirs " + std::to_string(n));
        step.add(n, before, contentOf(board, n));
    }
    history.record(std::move(step));
    history.addEarlierText(7, shared("their clashing text"));
    history.addEarlierText(7, shared(""));
    EXPECT_EQ(earlierOf(history, 7), Texts{"their clashing text"});

    EXPECT_EQ(history.undo(board), (std::vector<SlotIndex>{2, 9}));
    EXPECT_EQ(board.text(2), "");
    EXPECT_EQ(board.text(9), "");
    EXPECT_EQ(board.text(7), "ours");
    EXPECT_EQ(earlierOf(history, 9), Texts{"theirs 9"});
}

TEST(BoardHistory, ACopySharesTheTextsAndComparesByThem) {
    SlotBoard board;
    BoardHistory history;
    paste(board, history, 0, "x");
    paste(board, history, 0, "y");
    const BoardHistory copy = history;
    EXPECT_EQ(copy, history);
    EXPECT_EQ(copy.earlier().front().text, history.earlier().front().text);
    static_cast<void>(history.undo(board));
    EXPECT_NE(copy, history);
}

}  // namespace
}  // namespace harumo
