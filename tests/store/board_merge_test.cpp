#include "store/board_merge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/board_history.h"

namespace harumo {
namespace {

struct Side {
    std::string text;
    LockState lock = LockState::Unlocked;
};

constexpr LockState C = LockState::Unlocked;
constexpr LockState R = LockState::LockedRed;
constexpr LockState G = LockState::LockedGreen;

struct MergeCase {
    const char* name;
    Side base;
    Side ours;
    Side theirs;
    Side merged;
    bool takenIn;
    bool clash;
    std::vector<std::string> earlier;
};

// One slot each; the row it is tried in must not matter.
const MergeCase MERGE_TABLE[] = {
    {"nobody changed it", {"a"}, {"a"}, {"a"}, {"a"}, false, false, {}},
    {"changed outside only", {"a"}, {"a"}, {"b"}, {"b"}, true, false, {"a"}},
    {"changed here only", {"a"}, {"b"}, {"a"}, {"b"}, false, false, {}},
    {"both to the same text", {"a"}, {"b"}, {"b"}, {"b"}, false, false, {}},
    {"both to different texts", {"a"}, {"b"}, {"c"}, {"b"}, false, true, {"c"}},
    {"emptied outside", {"a"}, {"a"}, {""}, {""}, true, false, {"a"}},
    {"filled outside from empty", {""}, {""}, {"b"}, {"b"}, true, false, {}},
    {"emptied outside, changed here", {"a"}, {"b"}, {""}, {"b"}, false, true, {}},
    {"locked outside", {"a", C}, {"a", C}, {"a", R}, {"a", R}, true, false, {}},
    {"unlocked outside", {"a", G}, {"a", G}, {"a", C}, {"a", C}, true, false, {}},
    {"locked here, text outside", {"a", C}, {"a", R}, {"b", C}, {"b", R}, true, false, {"a"}},
    {"locked both ways", {"a", C}, {"a", R}, {"a", G}, {"a", R}, false, false, {}},
    {"same lock, text outside", {"a", C}, {"a", R}, {"b", R}, {"b", R}, true, false, {"a"}},
    {"clash with a lock outside", {"a", C}, {"b", C}, {"c", G}, {"b", G}, true, true, {"c"}},
    {"line breaks differ", {"x\r\ny"}, {"x\r\ny"}, {"x\ny"}, {"x\ny"}, true, false, {"x\r\ny"}},
};

std::vector<std::string> textsOf(const std::vector<SlotBoard::SharedText>& texts) {
    std::vector<std::string> plain;
    for (const SlotBoard::SharedText& text : texts) {
        plain.push_back(*text);
    }
    return plain;
}

void put(SlotBoard& board, SlotIndex n, const Side& side) {
    board.setText(n, side.text);
    board.setLockState(n, side.lock);
}

TEST(BoardMergeTest, EachSlotFollowsTheSideThatChangedIt) {
    for (const SlotIndex row : {0, 7, SLOT_COUNT - 1}) {
        for (const MergeCase& c : MERGE_TABLE) {
            SCOPED_TRACE(std::string{c.name} + " in row " + std::to_string(row));
            SlotBoard base, ours, theirs;
            put(base, row, c.base);
            put(ours, row, c.ours);
            put(theirs, row, c.theirs);
            const BoardMerge merge = mergeBoards(base, ours, theirs);
            const auto& slot = merge.perSlot[static_cast<std::size_t>(row)];
            EXPECT_EQ(merge.board.text(row), c.merged.text);
            EXPECT_EQ(merge.board.lockState(row), c.merged.lock);
            EXPECT_EQ(slot.takenIn, c.takenIn);
            EXPECT_EQ(slot.clash, c.clash);
            EXPECT_EQ(textsOf(slot.earlierTexts), c.earlier);
            EXPECT_EQ(merge.takesIn(), c.takenIn);
            EXPECT_EQ(merge.writesBack(),
                      c.merged.text != c.theirs.text || c.merged.lock != c.theirs.lock);
            EXPECT_EQ(merge.clashes(),
                      c.clash ? std::vector<SlotIndex>{row} : std::vector<SlotIndex>{});
            for (SlotIndex other = 0; other < SLOT_COUNT; ++other) {
                if (other != row) {
                    EXPECT_EQ(merge.board.text(other), "") << "row " << other;
                }
            }
        }
    }
}

// Two machines, many slots at once: every slot merges on its own, and a text taken in is the
// outside board's own bytes, not a copy of a text that may be hundreds of megabytes.
TEST(BoardMergeTest, SlotsMergeApartAndTextsAreShared) {
    SlotBoard base, ours, theirs;
    for (SlotIndex n = 0; n < SLOT_COUNT; ++n) {
        base.setText(n, "old " + std::to_string(n));
    }
    ours = base;
    theirs = base;
    ours.setText(2, "ours 2");
    theirs.setText(5, "theirs 5");
    ours.setText(9, "ours 9");
    theirs.setText(9, "theirs 9");
    theirs.setText(11, "theirs 11");
    ours.setText(11, "ours 11");
    theirs.setLockState(14, R);

    const BoardMerge merge = mergeBoards(base, ours, theirs);
    EXPECT_EQ(merge.board.text(2), "ours 2");
    EXPECT_EQ(merge.board.text(5), "theirs 5");
    EXPECT_EQ(merge.board.sharedText(5), theirs.sharedText(5));
    EXPECT_EQ(merge.board.text(9), "ours 9");
    EXPECT_EQ(merge.board.text(11), "ours 11");
    EXPECT_EQ(merge.board.lockState(14), R);
    EXPECT_EQ(merge.clashes(), (std::vector<SlotIndex>{9, 11}));
    EXPECT_TRUE(merge.takesIn());
    EXPECT_EQ(merge.perSlot[9].earlierTexts.front(), theirs.sharedText(9));
    for (const SlotIndex untouched : {0, 3, 19}) {
        EXPECT_EQ(merge.board.text(untouched), base.text(untouched));
        EXPECT_FALSE(merge.perSlot[static_cast<std::size_t>(untouched)].takenIn);
    }
}

// The file another machine wrote back holds what this board holds, each text read anew: nothing
// is to be written back, or two machines that a sync keeps in step would save for ever.
TEST(BoardMergeTest, ABoardEqualToTheFileByContentWritesNothingBack) {
    SlotBoard base, ours, theirs;
    for (SlotIndex n = 0; n < SLOT_COUNT; ++n) {
        base.setText(n, "old " + std::to_string(n));
        ours.setText(n, "new " + std::to_string(n));
        theirs.setText(n, "new " + std::to_string(n));
    }
    const BoardMerge merge = mergeBoards(base, ours, theirs);
    EXPECT_FALSE(merge.writesBack());
    EXPECT_FALSE(merge.takesIn());
    theirs.setLockState(3, G);
    ours.setLockState(3, G);
    EXPECT_FALSE(mergeBoards(base, ours, theirs).writesBack());
    ours.setText(4, "ours only");
    EXPECT_TRUE(mergeBoards(base, ours, theirs).writesBack());
}

TEST(BoardMergeTest, WindowPlaceFollowsTheFileUnlessMovedHere) {
    using Place = std::optional<WindowPosition>;
    const Place none;
    const Place a = WindowPosition{10, 20};
    const Place b = WindowPosition{300, 40};
    const Place c = WindowPosition{-5, 7};
    const struct {
        const char* name;
        Place base, ours, theirs, merged;
    } cases[] = {
        {"nobody moved", a, a, a, a},
        {"moved on the other machine", a, a, b, b},
        {"moved here", a, b, a, b},
        {"moved on both", a, b, c, b},
        {"the file lost its place", a, a, none, a},
        {"no place known here", none, none, b, b},
        {"first place here", none, a, none, a},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(mergePosition(row.base, row.ours, row.theirs), row.merged);
    }
}

// Another program that read the file just before a save and wrote it back just after (an
// editor, a sync client, a script) brings back what the slots held before the save: that is no
// change of its own, and taking it would quietly undo the paste the save wrote.
TEST(BoardMergeTest, ATextTheSlotHeldBeforeIsAStaleCopyAndOursStays) {
    struct StaleCase {
        const char* name;
        std::string before;  // the slot's text before the paste here
        std::string pasted;  // what the paste left, which the save wrote: base and ours
        std::string theirs;
        std::string merged;
        bool takenIn;
    };
    const StaleCase cases[] = {
        {"an empty slot written back", "", "pasted", "", "pasted", false},
        {"the text before the paste written back", "old", "new", "old", "new", false},
        {"a text of their own is still taken in", "old", "new", "theirs", "theirs", true},
    };
    for (const StaleCase& c : cases) {
        SCOPED_TRACE(c.name);
        SlotBoard before;
        before.setText(4, c.before);
        SlotBoard base = before;
        base.setText(4, c.pasted);
        BoardHistory history;
        history.record(ChangeKind::Paste, 4, contentOf(before, 4), contentOf(base, 4));
        SlotBoard theirs = base;
        theirs.setText(4, c.theirs);
        const BoardMerge merge =
            mergeBoards(base, base, theirs, [&history](SlotIndex n, const std::string& text) {
                return history.heldBefore(n, text);
            });
        EXPECT_EQ(merge.board.text(4), c.merged);
        EXPECT_EQ(merge.perSlot[4].takenIn, c.takenIn);
        EXPECT_FALSE(merge.perSlot[4].clash);
    }
}

}  // namespace
}  // namespace harumo
