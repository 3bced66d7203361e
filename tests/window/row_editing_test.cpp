#include "window/row_editing.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/window/fake_window_ui.h"

namespace harumo {
namespace {

// Answers for the toolkit's menu, editor, focus and drag, and what they were asked.
struct FakeRoles : RowMenuUi, SlotEditorUi, RowFocusUi, DragDropUi {
    std::optional<RowMenuChoice> menuAnswer;
    std::vector<std::pair<RowMenu, MenuPlace>> menus;
    std::optional<std::string> editorAnswer;
    std::vector<std::string> editorTexts;
    std::vector<std::pair<SlotIndex, SlotIndex>> follows;
    std::vector<std::pair<SlotIndex, std::string>> drags;

    std::optional<RowMenuChoice> runRowMenu(const RowMenu& menu, MenuPlace place) override {
        menus.emplace_back(menu, place);
        return menuAnswer;
    }
    std::optional<std::string> editSlotText(SlotIndex, const SlotBoard::SharedText& text) override {
        editorTexts.push_back(*text);
        return editorAnswer;
    }
    void followRow(SlotIndex from, SlotIndex to) override { follows.emplace_back(from, to); }
    void dragSlotText(SlotIndex n, SlotBoard::SharedText text) override {
        drags.emplace_back(n, *text);
    }
};

class RowEditingTest : public ::testing::Test {
protected:
    void put(SlotIndex n, std::string text, LockState lock = LockState::Unlocked) {
        board.setText(n, std::move(text));
        board.setLockState(n, lock);
    }

    SlotBoard board;
    BoardHistory history;
    std::vector<std::vector<SlotIndex>> changed;
    BoardChanges changes{board, history,
                         [this](const std::vector<SlotIndex>& rows) { changed.push_back(rows); }};
    testing::FakeWindowUi ui;
    ClipboardExchange clipboard{ui, changes};
    FakeRoles roles;
    int beeps = 0;
    RowEditing editing{changes, clipboard, RowRoles{roles, roles, roles, roles}, ui,
                       [this] { ++beeps; }};
};

TEST_F(RowEditingTest, AnEditPutsTheTextWithTheSlotsLineBreakAndUndoTakesItBack) {
    put(2, "a\r\nb");
    roles.editorAnswer = "a\nb\nc";
    EXPECT_TRUE(editing.onRowKey(2, KeyAction::Rename));
    EXPECT_EQ(roles.editorTexts, std::vector<std::string>{"a\r\nb"});
    EXPECT_EQ(board.text(2), "a\r\nb\r\nc");
    EXPECT_EQ(changed, std::vector<std::vector<SlotIndex>>{{2}});
    EXPECT_EQ(history.nextUndo()->kind, ChangeKind::Edit);

    roles.menuAnswer = RowMenuChoice{RowMenuItem::Undo};
    editing.onRowMenuRequest(2, MenuPlace::Pointer);
    EXPECT_EQ(board.text(2), "a\r\nb");
    EXPECT_EQ(roles.menus.back().second, MenuPlace::Pointer);
    EXPECT_EQ(roles.menus.back().first.undo, (StepName{ChangeKind::Edit, 2}));
}

TEST_F(RowEditingTest, AnEditThatChangesNothingOrIsCancelledLeavesTheSlotAndTheHistory) {
    put(0, "x\ny\r\n");
    for (const std::optional<std::string>& answer :
         {std::optional<std::string>{"x\ny\n"}, std::optional<std::string>{}}) {
        roles.editorAnswer = answer;
        roles.menuAnswer = RowMenuChoice{RowMenuItem::Edit};
        editing.onRowMenuRequest(0, MenuPlace::FocusedButton);
        EXPECT_EQ(board.text(0), "x\ny\r\n");
    }
    EXPECT_EQ(roles.editorTexts.size(), 2u);
    EXPECT_TRUE(history.empty());
    EXPECT_TRUE(changed.empty());
}

TEST_F(RowEditingTest, ALockedSlotRefusesEditClearDropAndBringingBackButMovesWithItsLock) {
    put(4, "first");
    ASSERT_TRUE(changes.setText(ChangeKind::Paste, 4, "kept"));
    board.setLockState(4, LockState::LockedRed);
    roles.editorAnswer = "changed";

    EXPECT_TRUE(editing.onRowKey(4, KeyAction::Rename));
    EXPECT_TRUE(editing.onRowKey(4, KeyAction::Empty));
    EXPECT_EQ(beeps, 2);
    EXPECT_TRUE(roles.editorTexts.empty()) << "the editor does not open";
    EXPECT_FALSE(editing.acceptsDrop(4, DropSource::OtherProgram));
    editing.onTextDrop(4, ClipboardRead{ClipboardRead::Outcome::Text, "dropped"});
    editing.onRowMenuChoice(4, RowMenuChoice{RowMenuItem::BringBack, 0});
    EXPECT_EQ(board.text(4), "kept");

    EXPECT_TRUE(editing.acceptsDrop(4, DropSource::Row, 3));
    EXPECT_TRUE(editing.onRowKey(4, KeyAction::MoveRowUp));
    EXPECT_EQ(board.text(3), "kept");
    EXPECT_EQ(board.lockState(3), LockState::LockedRed);
    EXPECT_EQ(board.lockState(4), LockState::Unlocked);
    EXPECT_EQ(roles.follows, (std::vector<std::pair<SlotIndex, SlotIndex>>{{4, 3}}));
    EXPECT_EQ(*history.earlierTexts(3).front(), "first") << "earlier texts move along";
}

TEST_F(RowEditingTest, ClearUndoAndRedoByKeysAndABeepWhereNothingIsLeft) {
    put(7, "text");
    EXPECT_TRUE(editing.onRowKey(7, KeyAction::Empty));
    EXPECT_EQ(board.text(7), "");
    EXPECT_TRUE(editing.onRowKey(3, KeyAction::Undo)) << "Undo takes back the board's last change";
    EXPECT_EQ(board.text(7), "text");
    EXPECT_TRUE(editing.onRowKey(3, KeyAction::Redo));
    EXPECT_EQ(board.text(7), "");
    EXPECT_EQ(beeps, 0);
    EXPECT_TRUE(editing.onRowKey(3, KeyAction::Redo));
    EXPECT_TRUE(editing.onRowKey(0, KeyAction::MoveRowUp));
    EXPECT_TRUE(editing.onRowKey(SLOT_COUNT - 1, KeyAction::MoveRowDown));
    EXPECT_EQ(beeps, 3);
    EXPECT_FALSE(editing.onRowKey(3, KeyAction::Press)) << "not a row key";
}

TEST_F(RowEditingTest, DropsFollowTheRulesOfPAndARowDroppedOnAnotherSwapsWithIt) {
    put(1, "one");
    put(2, "two", LockState::LockedGreen);
    editing.onTextDrop(
        1, ClipboardRead{ClipboardRead::Outcome::Text, std::string{"dropped\0cut", 11}});
    EXPECT_EQ(board.text(1), "dropped");
    EXPECT_EQ(history.nextUndo()->kind, ChangeKind::Drop);
    editing.onTextDrop(1, ClipboardRead{ClipboardRead::Outcome::NoText, {}});
    EXPECT_EQ(board.text(1), "dropped");
    EXPECT_EQ(ui.beeps, 1);

    EXPECT_FALSE(editing.acceptsDrop(1, DropSource::Row, 1));
    editing.onRowDrop(1, 1);
    editing.onRowDrop(1, 2);
    EXPECT_EQ(board.text(1), "two");
    EXPECT_EQ(board.lockState(1), LockState::LockedGreen);
    EXPECT_EQ(board.text(2), "dropped");
    EXPECT_EQ(changed.back(), (std::vector<SlotIndex>{1, 2}));
}

TEST_F(RowEditingTest, ADragOutCarriesTheSlotsTextAndLeavesItThere) {
    put(5, "carried", LockState::LockedRed);
    editing.onDragStart(5);
    EXPECT_EQ(roles.drags, (std::vector<std::pair<SlotIndex, std::string>>{{5, "carried"}}));
    EXPECT_EQ(board.text(5), "carried");
    EXPECT_TRUE(history.empty());
}

TEST_F(RowEditingTest, TheMenuSetsEachLockDirectlyBringsBackAndForgets) {
    put(6, "a");
    ASSERT_TRUE(changes.setText(ChangeKind::Paste, 6, "b"));
    editing.onRowMenuChoice(6, RowMenuChoice{RowMenuItem::LockGreen});
    EXPECT_EQ(board.lockState(6), LockState::LockedGreen) << "no need to pass through red";
    editing.onRowMenuChoice(6, RowMenuChoice{RowMenuItem::Unlock});
    EXPECT_EQ(board.lockState(6), LockState::Unlocked);
    editing.onRowMenuChoice(6, RowMenuChoice{RowMenuItem::BringBack, 0});
    EXPECT_EQ(board.text(6), "a");
    EXPECT_EQ(history.nextUndo()->kind, ChangeKind::BringBack);
    editing.onRowMenuChoice(6, RowMenuChoice{RowMenuItem::Forget});
    EXPECT_TRUE(history.earlierTexts(6).empty());
    EXPECT_EQ(changed.size(), 5u) << "forgetting is saved too";
}

}  // namespace
}  // namespace harumo
