#include "store/slot_board.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace harumo {
namespace {

struct LockRow {
    const char* name;
    LockState state;
    std::string_view flag;
    Colorref color;
    Rgb rgb;
    bool paste;
};

// The three faces of a lock state always change together; one row per state.
const LockRow LOCK_TABLE[] = {
    {"Unlocked", LockState::Unlocked, "C", 0xE0E0E0, {224, 224, 224}, true},
    {"LockedRed", LockState::LockedRed, "R", 0x0000FF, {255, 0, 0}, false},
    {"LockedGreen", LockState::LockedGreen, "G", 0x80FF80, {128, 255, 128}, false},
};

TEST(LockStateTest, FlagColourAndPastePermissionFollowTheState) {
    for (const LockRow& row : LOCK_TABLE) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(flagOf(row.state), row.flag);
        EXPECT_EQ(colorOf(row.state), row.color);
        EXPECT_EQ(rgbOf(colorOf(row.state)), row.rgb);
        EXPECT_EQ(pasteAllowed(row.state), row.paste);
        EXPECT_EQ(stateFromFlag(row.flag), row.state) << "the flag reads back as its state";
    }
}

TEST(LockStateTest, OnlyExactUpperCaseRAndGLock) {
    const struct {
        const char* name;
        std::string_view flag;
        LockState state;
    } cases[] = {
        {"R", "R", LockState::LockedRed},
        {"G", "G", LockState::LockedGreen},
        {"C", "C", LockState::Unlocked},
        {"empty", "", LockState::Unlocked},
        {"lower-case r", "r", LockState::Unlocked},
        {"lower-case g", "g", LockState::Unlocked},
        {"other letter", "X", LockState::Unlocked},
        {"R with more", "RR", LockState::Unlocked},
        {"full-width R", "\xEF\xBC\xB2", LockState::Unlocked},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(stateFromFlag(c.flag), c.state);
    }
}

TEST(SlotBoardTest, LockButtonCyclesRedGreenUnlockedOneStepPerPress) {
    SlotBoard board;
    const std::vector<LockState> expected = {LockState::LockedRed, LockState::LockedGreen,
                                             LockState::Unlocked, LockState::LockedRed};
    for (const LockState state : expected) {
        EXPECT_EQ(board.cycleLock(7), state);
        EXPECT_EQ(board.lockState(7), state);
        EXPECT_EQ(board.pasteAllowed(7), state == LockState::Unlocked);
    }
    EXPECT_EQ(board.lockState(6), LockState::Unlocked) << "a press touches its own slot only";
    EXPECT_EQ(board.lockState(8), LockState::Unlocked);
}

TEST(SlotBoardTest, StartsEmptyAndUnlockedAndClearsBackToThat) {
    SlotBoard board;
    for (SlotIndex n = 0; n < SLOT_COUNT; ++n) {
        EXPECT_EQ(board.text(n), "");
        EXPECT_EQ(board.lockState(n), LockState::Unlocked);
    }
    const SlotBoard fresh;
    board.setText(0, "first");
    board.setText(SLOT_COUNT - 1, "last");
    board.setLockState(3, LockState::LockedGreen);
    EXPECT_FALSE(board == fresh);
    board.clear();
    EXPECT_TRUE(board == fresh);
}

TEST(SlotBoardTest, SetTextIgnoresTheLockAndKeepsEveryByte) {
    SlotBoard board;
    board.setLockState(2, LockState::LockedRed);
    const std::string text{"a\r\nb\nc\rd\0e\xFF", 12};
    board.setText(2, text);
    EXPECT_EQ(board.text(2), text);
    EXPECT_EQ(board.lockState(2), LockState::LockedRed);
}

// A snapshot taken for a save in the background must neither copy the texts' bytes nor see the
// changes made after it.
TEST(SlotBoardTest, ACopySharesTheTextsAndKeepsWhatItSaw) {
    SlotBoard board;
    board.setText(4, std::string(1000, 'x'));
    board.setLockState(4, LockState::LockedRed);
    const SlotBoard snapshot = board;
    EXPECT_EQ(snapshot.sharedText(4).get(), board.sharedText(4).get()) << "bytes shared";
    EXPECT_EQ(&snapshot.text(4), board.sharedText(4).get());

    const SlotBoard::SharedText held = board.sharedText(4);
    board.setText(4, "new");
    board.cycleLock(4);
    EXPECT_EQ(snapshot.text(4), std::string(1000, 'x'));
    EXPECT_EQ(snapshot.lockState(4), LockState::LockedRed);
    EXPECT_EQ(*held, std::string(1000, 'x')) << "a text handed out outlives its slot's change";
    EXPECT_EQ(board.text(4), "new");
    ASSERT_NE(board.sharedText(0), nullptr) << "an empty slot still has a text";
    EXPECT_EQ(*board.sharedText(0), "");
}

}  // namespace
}  // namespace harumo
