// The window following changes that other programs make to its slot file, over a fake toolkit:
// the watch's calls are made by hand, the read in the background is waited for.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/window/window_fixture.h"

namespace harumo::testing {
namespace {

class OutsideChangeTest : public WindowFixture {
protected:
    // The toolkit saw the file change and it has been still since.
    void fileTouched() {
        const int before = ui.readsFinished;
        window->onSlotFileTouched();
        ASSERT_EQ(ui.stillTimers.back(), MainWindow::STILL_DELAY);
        window->onSlotFileStill();
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds{20};
        while (ui.readsFinished == before && std::chrono::steady_clock::now() < limit) {
            std::this_thread::sleep_for(std::chrono::milliseconds{1});
        }
        ASSERT_GT(ui.readsFinished, before) << "the read never ended";
        window->onOutsideReadFinished();
    }
    void paste(SlotIndex n, const std::string& text) {
        ui.clipboard = {ClipboardRead::Outcome::Text, text};
        window->onPasteClick(n);
    }
};

TEST_F(OutsideChangeTest, AnOutsideChangeIsTakenInAsOneStepThatUndoTakesBack) {
    startWith("[DATA]\r\nK2=Cold two\r\nK5=Cold five\r\n");
    EXPECT_EQ(ui.watched.filename(), iniPath().filename());  // at the end of its links
    writeBytes(iniPath(), "[DATA]\r\nK2=Cnew two\r\nK5=Rnew five\r\n");
    fileTouched();
    EXPECT_EQ(board().text(2), "new two");
    EXPECT_EQ(board().lockState(5), LockState::LockedRed);
    EXPECT_EQ(ui.rows[2].label, "new two");
    const HistoryStep* step = window->history().nextUndo();
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->kind, ChangeKind::Outside);
    EXPECT_EQ(step->changes.size(), 2u);
    EXPECT_TRUE(ui.clashNotes.empty());

    EXPECT_TRUE(window->rows().onRowKey(0, KeyAction::Undo));
    EXPECT_EQ(board().text(2), "old two");
    EXPECT_EQ(board().text(5), "old five");
    runBackgroundSave();
    EXPECT_EQ(reload().text(2), "old two") << "the undo is saved over the outside version";
}

TEST_F(OutsideChangeTest, AClashKeepsOursInTheSlotAndTheirsAmongItsEarlierTexts) {
    startWith("[DATA]\r\nK3=Cbefore\r\n");
    paste(3, "ours");
    writeBytes(iniPath(), "[DATA]\r\nK3=Ctheirs\r\nK4=Calso theirs\r\n");
    runBackgroundSave();  // it meets the change, and reads it before saving again
    EXPECT_TRUE(ui.saveProblems.empty());
    const int before = ui.readsFinished;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds{20};
    while (ui.readsFinished == before && std::chrono::steady_clock::now() < limit) {
        std::this_thread::sleep_for(std::chrono::milliseconds{1});
    }
    window->onOutsideReadFinished();
    EXPECT_EQ(board().text(3), "ours");
    EXPECT_EQ(board().text(4), "also theirs");
    ASSERT_EQ(ui.clashNotes, (std::vector<std::vector<SlotIndex>>{{3}}));
    const auto earlier = window->history().earlierTexts(3);
    ASSERT_FALSE(earlier.empty());
    EXPECT_EQ(*earlier.front(), "theirs");
    runBackgroundSave();
    const SlotBoard saved = reload();
    EXPECT_EQ(saved.text(3), "ours");
    EXPECT_EQ(saved.text(4), "also theirs");
}

// Its own save touches the file as well; nothing is read for it. A file that has gone leaves
// the slots alone.
TEST_F(OutsideChangeTest, OwnSavesAndARemovedFileChangeNothing) {
    startWith("[DATA]\r\nK0=Ckept\r\n");
    paste(1, "pasted");
    runBackgroundSave();
    window->onSlotFileTouched();
    window->onSlotFileStill();
    EXPECT_EQ(ui.readsFinished, 0);
    std::filesystem::remove(iniPath());
    window->onSlotFileTouched();
    window->onSlotFileStill();
    EXPECT_EQ(ui.readsFinished, 0);
    EXPECT_EQ(board().text(0), "kept");
    ASSERT_EQ(window->onCloseRequest(CloseOrigin::User), AfterClose::Quit);
    EXPECT_EQ(reload().text(0), "kept");
    EXPECT_EQ(reload().text(1), "pasted");
}

}  // namespace
}  // namespace harumo::testing
