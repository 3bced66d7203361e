// The window following changes that other programs make to its slot file, over a fake toolkit:
// the watch's calls are made by hand, the read in the background is waited for.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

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
    // A background save met another program's change and read it: its end is handed back.
    void readAfterSave(int before) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds{20};
        while (ui.readsFinished == before && std::chrono::steady_clock::now() < limit) {
            std::this_thread::sleep_for(std::chrono::milliseconds{1});
        }
        ASSERT_GT(ui.readsFinished, before) << "the read never ended";
        window->onOutsideReadFinished();
    }
    std::filesystem::path historyPath() const { return folder / "date.history.ini"; }
    std::vector<std::string> savedEarlier(SlotIndex n) const {
        BoardHistory saved;
        EXPECT_TRUE(HistoryFile{historyPath()}.load(saved).ok());
        std::vector<std::string> texts;
        for (const SlotBoard::SharedText& text : saved.earlierTexts(n)) {
            texts.push_back(*text);
        }
        return texts;
    }
    void paste(SlotIndex n, const std::string& text) {
        ui.clipboard = {ClipboardRead::Outcome::Text, text};
        window->onPasteClick(n);
    }
};

TEST_F(OutsideChangeTest, AnOutsideChangeIsTakenInAsOneStepThatUndoTakesBack) {
    startWith("[DATA]\r\nK2=Cold two\r\nK5=Cold five\r\n");
    ASSERT_EQ(ui.watched.size(), 2u);  // each at the end of its links
    EXPECT_EQ(ui.watched[0].filename(), iniPath().filename());
    EXPECT_EQ(ui.watched[1].filename(), "date.history.ini");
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

// A text this slot held before, written back from outside, is taken for a stale copy: ours stays
// and is written back once. The same version written again is not answered, or two programs
// that each keep their own text would write back and forth for ever.
TEST_F(OutsideChangeTest, TheSameOutsideVersionAgainIsNotWrittenBackAgain) {
    startWith("[DATA]\r\nK0=Cold\r\n");
    paste(0, "new");
    runBackgroundSave();
    const std::size_t saves = ui.saveTimers.size();
    writeBytes(iniPath(), "[DATA]\r\nK0=Cold\r\n");
    fileTouched();
    EXPECT_EQ(board().text(0), "new");
    ASSERT_EQ(ui.saveTimers.size(), saves + 1) << "ours is written back";
    runBackgroundSave();
    EXPECT_EQ(reload().text(0), "new");
    writeBytes(iniPath(), "[DATA]\r\nK0=Cold\r\n");
    fileTouched();
    EXPECT_EQ(board().text(0), "new");
    EXPECT_EQ(ui.saveTimers.size(), saves + 1) << "not again for the same version";
    ASSERT_EQ(window->onCloseRequest(CloseOrigin::User), AfterClose::Quit);
    EXPECT_EQ(reload().text(0), "new") << "the close writes ours";
}

// The history file of another machine, brought by a file sync: its earlier texts join ours. It
// lacks none of ours, so nothing is saved for it until a save of the program's own.
TEST_F(OutsideChangeTest, AnOutsideChangeOfTheHistoryJoinsItsEarlierTexts) {
    startWith("[DATA]\r\nK3=Cfirst\r\n");
    paste(3, "second");
    runBackgroundSave();
    ASSERT_EQ(savedEarlier(3), (std::vector<std::string>{"first"}));
    writeBytes(historyPath(), "[EARLIER]\r\nE1=K3 first\r\nE2=K3 from there\r\nE3=K7 seven\r\n");
    fileTouched();
    std::vector<std::string> earlier;
    for (const SlotBoard::SharedText& text : window->history().earlierTexts(3)) {
        earlier.push_back(*text);
    }
    EXPECT_EQ(earlier, (std::vector<std::string>{"from there", "first"}));
    EXPECT_EQ(window->history().earlierTexts(7).size(), 1u);
    ASSERT_NE(window->history().nextUndo(), nullptr) << "Undo stays this program's own";
    EXPECT_EQ(window->history().nextUndo()->kind, ChangeKind::Paste);
    EXPECT_EQ(board().text(3), "second") << "the slots are the slot file's business";
    EXPECT_EQ(ui.saveTimers.size(), 1u) << "only the paste's save";
    ASSERT_EQ(window->onCloseRequest(CloseOrigin::User), AfterClose::Quit);
    EXPECT_EQ(savedEarlier(3), (std::vector<std::string>{"from there", "first"}));
    EXPECT_EQ(savedEarlier(7), (std::vector<std::string>{"seven"}));
}

// A save that meets a history written meanwhile reads and merges it, and then saves: neither
// side's earlier texts are lost.
TEST_F(OutsideChangeTest, ASaveThatMeetsAnOutsideHistoryMergesItFirst) {
    startWith("[DATA]\r\n");
    paste(1, "a");
    paste(1, "b");
    writeBytes(historyPath(), "[EARLIER]\r\nE1=K1 theirs\r\n");
    const int before = ui.readsFinished;
    runBackgroundSave();
    readAfterSave(before);
    runBackgroundSave();
    EXPECT_TRUE(ui.saveProblems.empty());
    EXPECT_TRUE(ui.historyProblems.empty());
    EXPECT_EQ(savedEarlier(1), (std::vector<std::string>{"a", "theirs"}));
    EXPECT_EQ(reload().text(1), "b");
}

// A history that cannot be read is never written over, and what a save says is true: the slots
// were saved, their earlier texts were not. Said once, and once more at the end.
TEST_F(OutsideChangeTest, AnUnreadableHistoryLeavesTheSlotsSavedAndSaysSo) {
    std::filesystem::create_directory(historyPath());
    startWith("[DATA]\r\n");
    paste(0, "one");
    runBackgroundSave();
    EXPECT_EQ(reload().text(0), "one");
    EXPECT_TRUE(ui.saveProblems.empty());
    ASSERT_EQ(ui.historyProblems.size(), 1u);
    EXPECT_NE(ui.historyProblems[0].find("date.history.ini"), std::string::npos);
    EXPECT_NE(ui.historyProblems[0].find("could not be read at start"), std::string::npos)
        << ui.historyProblems[0];
    paste(0, "two");
    runBackgroundSave();
    EXPECT_EQ(reload().text(0), "two");
    EXPECT_EQ(ui.historyProblems.size(), 1u) << "the same failure is not said twice";
    ASSERT_EQ(window->onCloseRequest(CloseOrigin::User), AfterClose::Quit);
    ASSERT_EQ(ui.consoleMessages.size(), 1u);
    EXPECT_NE(ui.consoleMessages[0].find("the slots were saved"), std::string::npos)
        << ui.consoleMessages[0];
    EXPECT_TRUE(std::filesystem::is_directory(historyPath()));
}

}  // namespace
}  // namespace harumo::testing
