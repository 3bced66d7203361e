#include "store/history_merge.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace harumo {
namespace {

// An earlier text as "<slot>:<text>"; each list oldest first.
using Texts = std::vector<std::string>;

std::deque<BoardHistory::Earlier> earlierOf(const Texts& texts) {
    std::deque<BoardHistory::Earlier> made;
    for (const std::string& text : texts) {
        const std::size_t colon = text.find(':');
        made.push_back(
            BoardHistory::Earlier{static_cast<SlotIndex>(std::stoi(text.substr(0, colon))),
                                  std::make_shared<const std::string>(text.substr(colon + 1))});
    }
    return made;
}

Texts textsOf(const std::deque<BoardHistory::Earlier>& earlier) {
    Texts texts;
    for (const BoardHistory::Earlier& one : earlier) {
        texts.push_back(std::to_string(one.slot) + ":" + *one.text);
    }
    return texts;
}

struct HistoryMergeCase {
    const char* name;
    Texts ours;
    Texts theirs;
    Texts merged;
};

const HistoryMergeCase HISTORY_MERGE_TABLE[] = {
    {"the same on both sides", {"1:a", "2:b"}, {"1:a", "2:b"}, {"1:a", "2:b"}},
    {"more outside", {"1:a"}, {"1:a", "1:b"}, {"1:a", "1:b"}},
    {"more here", {"1:a", "3:c"}, {"1:a"}, {"1:a", "3:c"}},
    {"more on both sides: theirs first, ours newest",
     {"1:a", "1:ours", "4:ours too"},
     {"1:a", "2:theirs", "1:theirs"},
     {"1:a", "2:theirs", "1:theirs", "1:ours", "4:ours too"}},
    {"theirs joins after the text it follows in theirs",
     {"1:a", "1:b", "1:c"},
     {"1:a", "1:between", "1:b", "1:c"},
     {"1:a", "1:between", "1:b", "1:c"}},
    {"nothing in common: theirs before ours", {"1:a"}, {"1:b", "2:c"}, {"1:b", "2:c", "1:a"}},
    {"a text on both sides is kept once", {"5:same", "5:ours"}, {"5:same"}, {"5:same", "5:ours"}},
    {"the same text in another slot is another text", {"1:x"}, {"2:x"}, {"2:x", "1:x"}},
    // The other side may never have seen it: a sync where the last writer wins.
    {"missing outside is not taken away", {"1:a", "1:b", "2:c"}, {"2:c"}, {"1:a", "1:b", "2:c"}},
    {"an empty history outside takes nothing away", {"1:a"}, {}, {"1:a"}},
    {"an empty history here takes all of theirs", {}, {"1:a", "2:b"}, {"1:a", "2:b"}},
};

TEST(HistoryMerge, EarlierTextsSlotBySlotKeepEveryTextOfBothSides) {
    for (const HistoryMergeCase& c : HISTORY_MERGE_TABLE) {
        EXPECT_EQ(textsOf(mergeEarlierTexts(earlierOf(c.ours), earlierOf(c.theirs))), c.merged)
            << c.name;
    }
}

// The merge may hold more than a slot keeps: the bound lets the oldest go, never a side's newest.
TEST(HistoryMerge, TheBoundsHoldAfterTheMergeAndTheStepsStayOurs) {
    Texts ours;
    Texts theirs;
    for (int n = 0; n < 8; ++n) {
        ours.push_back("1:ours " + std::to_string(n));
        theirs.push_back("1:theirs " + std::to_string(n));
    }
    BoardHistory here;
    SlotBoard board;
    board.setText(0, "pasted");
    here.record(ChangeKind::Paste, 0, SlotContent{std::make_shared<const std::string>(), {}},
                contentOf(board, 0));
    here.restore(here.undoSteps(), {}, earlierOf(ours));
    BoardHistory there;
    there.restore({}, {}, earlierOf(theirs));

    const BoardHistory merged = mergeHistories(here, there);
    const std::vector<SlotBoard::SharedText> kept = merged.earlierTexts(1);
    ASSERT_EQ(kept.size(), EARLIER_TEXTS_PER_SLOT);
    EXPECT_EQ(*kept.front(), "ours 7") << "newest first";
    EXPECT_EQ(*kept[7], "ours 0");
    EXPECT_EQ(*kept[8], "theirs 7");
    EXPECT_EQ(*kept.back(), "theirs 6");
    EXPECT_EQ(merged.undoSteps(), here.undoSteps());
}

}  // namespace
}  // namespace harumo
