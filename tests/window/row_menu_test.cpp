#include "window/row_menu.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace harumo {
namespace {

const PreviewPhrases PHRASES{"(empty)", "[locked]", "(%1 more)", "(%1 or more)", "(goes on)"};

TEST(RowMenu, ALockedSlotOffersNoChangeOfItsTextButItsPlaceAndLock) {
    SlotBoard board;
    BoardHistory history;
    const SlotContent before = contentOf(board, 0);
    board.setText(0, "old\r\nlines");
    history.record(ChangeKind::Paste, 0, before, contentOf(board, 0));
    const SlotContent pasted = contentOf(board, 0);
    board.setText(0, "new");
    history.record(ChangeKind::Paste, 0, pasted, contentOf(board, 0));
    board.setLockState(0, LockState::LockedGreen);

    const RowMenu locked = rowMenuOf(board, history, 0, PHRASES);
    EXPECT_FALSE(locked.canEdit);
    EXPECT_FALSE(locked.canClear);
    EXPECT_FALSE(locked.canMoveUp);
    EXPECT_TRUE(locked.canMoveDown);
    EXPECT_EQ(locked.lock, LockState::LockedGreen);
    ASSERT_EQ(locked.earlier.size(), 1u);
    EXPECT_EQ(locked.earlier[0].caption, "old…");
    // The earlier text's own lines, not the locked slot's words.
    EXPECT_EQ(locked.earlier[0].preview, "old\nlines");
    EXPECT_TRUE(locked.canForget);
    EXPECT_EQ(locked.undo, (StepName{ChangeKind::Paste, 0}));
    EXPECT_FALSE(locked.redo.has_value());

    const RowMenu empty = rowMenuOf(board, history, SLOT_COUNT - 1, PHRASES);
    EXPECT_TRUE(empty.canEdit);
    EXPECT_FALSE(empty.canClear) << "nothing to clear";
    EXPECT_FALSE(empty.canMoveDown);
    EXPECT_FALSE(empty.canForget);
}

TEST(RowMenu, AnEarlierTextShowsItsFirstLineCutWithAnEllipsis) {
    const std::string forty(40, 'x');
    struct Case {
        std::string text;
        std::string caption;
    };
    const Case cases[] = {
        {"short", "short"},
        {"first\r\nsecond", "first…"},
        {"\nstarts with a break", "…"},
        {"tab\there", "tab here"},
        {forty, forty},
        {forty + "y", std::string(39, 'x') + "…"},
        {std::string(39, 'x') + "😀", std::string(39, 'x') + "…"},  // two UTF-16 units
        {"日本語のテキスト", "日本語のテキスト"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(earlierCaption(c.text), c.caption) << c.text;
    }
}

}  // namespace
}  // namespace harumo
