#include <gtest/gtest.h>

#include <string>

#include "window/keyboard_walk.h"

namespace harumo {
namespace {

std::string nameOf(FocusTarget target) {
    switch (target.kind) {
        case FocusKind::Command2:
            return "Command2";
        case FocusKind::Text2:
            return "Text2";
        case FocusKind::ComC:
            return "ComC(" + std::to_string(target.row) + ")";
        case FocusKind::Command1:
            return "Command1(" + std::to_string(target.row) + ")";
        case FocusKind::ComP:
            return "ComP(" + std::to_string(target.row) + ")";
    }
    return "?";
}

constexpr FocusTarget comC(SlotIndex n) {
    return {FocusKind::ComC, n};
}
constexpr FocusTarget copy(SlotIndex n) {
    return {FocusKind::Command1, n};
}
constexpr FocusTarget comP(SlotIndex n) {
    return {FocusKind::ComP, n};
}
constexpr FocusTarget COMMAND2{FocusKind::Command2, 0};
constexpr FocusTarget TEXT2{FocusKind::Text2, 0};

// Rows 5 and 6 locked, 19 locked: their P buttons are disabled.
SlotBoard boardWithLockedRows() {
    SlotBoard board;
    board.setLockState(5, LockState::LockedRed);
    board.setLockState(6, LockState::LockedGreen);
    board.setLockState(19, LockState::LockedRed);
    return board;
}

TEST(KeyboardWalk, EachKeyFromEachKindOfControl) {
    struct Case {
        FocusTarget from;
        WalkKey key;
        FocusTarget to;
    };
    const Case cases[] = {
        // Up and Down keep the kind of button and stop at the first and last rows.
        {copy(0), WalkKey::Down, copy(1)},
        {copy(3), WalkKey::Up, copy(2)},
        {copy(0), WalkKey::Up, copy(0)},
        {copy(19), WalkKey::Down, copy(19)},
        {comC(7), WalkKey::Down, comC(8)},
        {comP(0), WalkKey::Down, comP(1)},
        // A locked row's P is passed over, and where nothing is left the focus stays.
        {comP(4), WalkKey::Down, comP(7)},
        {comP(7), WalkKey::Up, comP(4)},
        {comP(18), WalkKey::Down, comP(18)},
        {comC(5), WalkKey::Down, comC(6)},
        // Left and Right stay in the row and stop at its ends.
        {comC(2), WalkKey::Right, copy(2)},
        {copy(2), WalkKey::Right, comP(2)},
        {comP(2), WalkKey::Right, comP(2)},
        {comP(2), WalkKey::Left, copy(2)},
        {copy(2), WalkKey::Left, comC(2)},
        {comC(2), WalkKey::Left, comC(2)},
        {copy(5), WalkKey::Right, copy(5)},
        // Tab goes through the thin button, the rows in order and the scratch box, and round.
        {COMMAND2, WalkKey::Tab, comC(0)},
        {comC(0), WalkKey::Tab, copy(0)},
        {copy(0), WalkKey::Tab, comP(0)},
        {comP(0), WalkKey::Tab, comC(1)},
        {copy(5), WalkKey::Tab, comC(6)},
        {copy(19), WalkKey::Tab, TEXT2},
        {TEXT2, WalkKey::Tab, COMMAND2},
        {COMMAND2, WalkKey::BackTab, TEXT2},
        {TEXT2, WalkKey::BackTab, copy(19)},
        {comC(7), WalkKey::BackTab, copy(6)},
        {comC(0), WalkKey::BackTab, COMMAND2},
        // The thin button and the scratch box have no neighbours by arrow.
        {COMMAND2, WalkKey::Down, COMMAND2},
        {COMMAND2, WalkKey::Right, COMMAND2},
        {TEXT2, WalkKey::Up, TEXT2},
        {TEXT2, WalkKey::Left, TEXT2},
    };
    const SlotBoard board = boardWithLockedRows();
    for (const Case& c : cases) {
        SCOPED_TRACE(nameOf(c.from) + " key " + std::to_string(static_cast<int>(c.key)));
        EXPECT_EQ(nameOf(nextFocus(board, c.from, c.key)), nameOf(c.to));
    }
}

TEST(KeyboardWalk, TabVisitsEveryControlThatTakesTheFocusOnceBeforeComingRound) {
    const SlotBoard board = boardWithLockedRows();
    const int enabledPasteButtons = SLOT_COUNT - 3;
    FocusTarget at = COMMAND2;
    int steps = 0;
    do {
        at = nextFocus(board, at, WalkKey::Tab);
        EXPECT_FALSE(at.kind == FocusKind::ComP && !board.pasteAllowed(at.row)) << nameOf(at);
        ++steps;
    } while (at != COMMAND2 && steps < 100);
    EXPECT_EQ(steps, 1 + 2 * SLOT_COUNT + enabledPasteButtons + 1);
}

TEST(KeyboardWalk, APasteButtonWhoseRowIsLockedHandsTheFocusToTheCopyButton) {
    const SlotBoard board = boardWithLockedRows();
    EXPECT_EQ(focusAfterRepaint(board, comP(5)), copy(5));
    EXPECT_EQ(focusAfterRepaint(board, comP(4)), comP(4));
    EXPECT_EQ(focusAfterRepaint(board, comC(5)), comC(5));
    EXPECT_EQ(focusAfterRepaint(board, TEXT2), TEXT2);
}

TEST(KeyboardWalk, TheFocusFollowsAMovedSlotToTheSameButtonOfItsNewRow) {
    const SlotBoard board = boardWithLockedRows();  // as it is after the move
    EXPECT_EQ(focusAfterMove(board, comC(3), 3, 2), comC(2));
    EXPECT_EQ(focusAfterMove(board, comP(4), 4, 5), copy(5)) << "a locked slot's P takes none";
    EXPECT_EQ(focusAfterMove(board, comC(7), 3, 2), std::nullopt) << "another row's focus stays";
    EXPECT_EQ(focusAfterMove(board, TEXT2, 0, 1), std::nullopt);
    EXPECT_EQ(focusAfterMove(board, std::nullopt, 0, 1), std::nullopt);
}

}  // namespace
}  // namespace harumo
