#include <gtest/gtest.h>

#include <string>

#include "tests/window/window_fixture.h"

namespace harumo::testing {
namespace {

using MainWindowTest = WindowFixture;

TEST_F(MainWindowTest, LoadGoesOnTopBeforeFillingEveryRowFromTheFile) {
    writeBytes(iniPath(), "[DATA]\r\nK0=C\r\nK1=Rabc@[CRLF]def\r\nK2=Gx\r\n");
    MainWindow loading{ui, SlotFile{iniPath()}};
    loading.onLoad();

    ASSERT_EQ(ui.calls.size(), 1u + SLOT_COUNT);
    EXPECT_EQ(ui.calls.front(), "topmost on");
    EXPECT_EQ(ui.calls.back(), "row 19");
    EXPECT_EQ(ui.rows[1], (RowLook{"R", COLOR_RED, false, "abc ... def"}));
    EXPECT_EQ(ui.rows[2], (RowLook{"G", COLOR_GREEN, false, "x"}));
    EXPECT_EQ(ui.rows[19], (RowLook{"C", COLOR_NORMAL, true, ""}));
}

TEST_F(MainWindowTest, FirstStartWithoutAFileShowsTwentyEmptyUnlockedRows) {
    start();
    for (const RowLook& row : ui.rows) {
        EXPECT_EQ(row, (RowLook{"C", COLOR_NORMAL, true, ""}));
    }
}

TEST_F(MainWindowTest, LockButtonCyclesRedGreenGreyAndRepaintsOnlyItsRow) {
    start();
    const RowLook expected[] = {
        {"R", COLOR_RED, false, ""},
        {"G", COLOR_GREEN, false, ""},
        {"C", COLOR_NORMAL, true, ""},
    };
    for (const RowLook& look : expected) {
        ui.calls.clear();
        window->onLockClick(4);
        EXPECT_EQ(ui.calls, (std::vector<std::string>{"row 4"}));
        EXPECT_EQ(ui.rows[4], look);
    }
}

TEST_F(MainWindowTest, NothingReachesTheFileBeforeClose) {
    start();
    window->onLockClick(0);
    EXPECT_FALSE(std::filesystem::exists(iniPath()));
}

TEST_F(MainWindowTest, CloseRemovesTheIconLeavesTheTopThenSaves) {
    start();
    window->onLockClick(3);
    EXPECT_EQ(window->onCloseRequest(CloseOrigin::User), AfterClose::Quit);
    EXPECT_EQ(ui.calls, (std::vector<std::string>{"row 3", "tray icon delete", "topmost off"}));

    SlotBoard reloaded;
    ASSERT_TRUE(SlotFile{iniPath()}.loadSlots(reloaded).ok());
    EXPECT_EQ(reloaded.lockState(3), LockState::LockedRed);
}

TEST_F(MainWindowTest, CloseRunsOnceWhateverAsksForIt) {
    start();
    EXPECT_EQ(window->onCloseRequest(CloseOrigin::Signal), AfterClose::Quit);
    std::filesystem::remove(iniPath());
    ui.calls.clear();
    EXPECT_EQ(window->onCloseRequest(CloseOrigin::SessionEnd), AfterClose::Quit);
    EXPECT_TRUE(ui.calls.empty());
    EXPECT_FALSE(std::filesystem::exists(iniPath()));
}

TEST_F(MainWindowTest, StartedAgainTheWindowComesOutOfTheTrayToTheFront) {
    const struct {
        bool inTray;
        std::vector<std::string> calls;
    } cases[] = {
        {true, {"show", "tray icon delete", "raise"}},
        {false, {"raise"}},
    };
    for (const auto& each : cases) {
        ui = FakeWindowUi{};
        start();
        if (each.inTray) {
            window->onTrayButtonClick();
            ui.calls.clear();
        }
        EXPECT_EQ(window->onShowRequest(), ShowOutcome::Shown);
        EXPECT_EQ(ui.calls, each.calls) << "in the tray: " << each.inTray;
        EXPECT_TRUE(ui.windowShown);
        EXPECT_FALSE(ui.trayIconShown);
        // Back in the shown state: the thin button hides it again.
        ui.calls.clear();
        window->onTrayButtonClick();
        EXPECT_EQ(ui.calls, (std::vector<std::string>{"tray icon add", "hide"}));
    }
}

TEST_F(MainWindowTest, StartedAgainWhileEndingTheProgramLetsTheNewStartWait) {
    start();
    ASSERT_EQ(window->onCloseRequest(CloseOrigin::User), AfterClose::Quit);
    ui.calls.clear();
    EXPECT_EQ(window->onShowRequest(), ShowOutcome::Closing);
    EXPECT_TRUE(ui.calls.empty());
}

// A save that cannot succeed: the file's folder is in fact a regular file.
class FailedSaveTest : public WindowFixture {
protected:
    void SetUp() override {
        writeBytes(folder / "not-a-folder", "");
        window = std::make_unique<MainWindow>(ui, SlotFile{folder / "not-a-folder" / "date.ini"});
        window->onLoad();
        ui.calls.clear();
    }
};

TEST_F(FailedSaveTest, UserIsAskedWithThePathAndTheReason) {
    ui.answersAfterFailedSave = {SaveFailureChoice::TryAgain, SaveFailureChoice::QuitWithoutSaving};
    EXPECT_EQ(window->onCloseRequest(CloseOrigin::User), AfterClose::Quit);
    ASSERT_EQ(ui.failedSaveQuestions.size(), 2u);
    EXPECT_NE(ui.failedSaveQuestions[0].find("not-a-folder"), std::string::npos);
    EXPECT_GT(ui.failedSaveQuestions[0].size(),
              ui.failedSaveQuestions[0].find(" | ") + 3);  // a reason follows the path
}

TEST_F(FailedSaveTest, KeepingTheProgramRunningPutsItBackOnTopAndAllowsAnotherClose) {
    ui.answersAfterFailedSave = {SaveFailureChoice::KeepRunning};
    EXPECT_EQ(window->onCloseRequest(CloseOrigin::User), AfterClose::KeepRunning);
    EXPECT_EQ(ui.calls.back(), "topmost on");

    ui.failedSaveQuestions.clear();
    EXPECT_EQ(window->onCloseRequest(CloseOrigin::User), AfterClose::Quit);
    EXPECT_EQ(ui.failedSaveQuestions.size(), 1u);
}

TEST_F(FailedSaveTest, WithNobodyToAskTheReasonGoesToTheConsole) {
    for (CloseOrigin origin : {CloseOrigin::Signal, CloseOrigin::SessionEnd}) {
        FakeWindowUi quietUi;
        MainWindow closing{quietUi, SlotFile{folder / "not-a-folder" / "date.ini"}};
        closing.onLoad();
        EXPECT_EQ(closing.onCloseRequest(origin), AfterClose::Quit);
        EXPECT_TRUE(quietUi.failedSaveQuestions.empty());
        ASSERT_EQ(quietUi.consoleMessages.size(), 1u);
        EXPECT_NE(quietUi.consoleMessages[0].find("not-a-folder"), std::string::npos);
    }
}

// The question runs an event loop, so another close request can come before the answer.
TEST_F(FailedSaveTest, ARequestThatCannotWaitEndsTheProgramWhileTheUserIsAsked) {
    for (CloseOrigin origin : {CloseOrigin::Signal, CloseOrigin::SessionEnd}) {
        FakeWindowUi askedUi;
        MainWindow closing{askedUi, SlotFile{folder / "not-a-folder" / "date.ini"}};
        closing.onLoad();
        AfterClose nested = AfterClose::KeepRunning;
        askedUi.whileAsked = [&] { nested = closing.onCloseRequest(origin); };
        askedUi.answersAfterFailedSave = {SaveFailureChoice::TryAgain};

        EXPECT_EQ(closing.onCloseRequest(CloseOrigin::User), AfterClose::Quit);
        EXPECT_EQ(nested, AfterClose::Quit);
        EXPECT_EQ(askedUi.failedSaveQuestions.size(), 1u);  // no second try after the end
        ASSERT_EQ(askedUi.consoleMessages.size(), 1u);
        EXPECT_NE(askedUi.consoleMessages[0].find("not-a-folder"), std::string::npos);
        EXPECT_EQ(closing.onCloseRequest(CloseOrigin::User), AfterClose::Quit);
        EXPECT_EQ(askedUi.failedSaveQuestions.size(), 1u);
    }
}

TEST_F(FailedSaveTest, ACloseBoxPressedWhileTheUserIsAskedAsksNothingMore) {
    AfterClose nested = AfterClose::Quit;
    ui.whileAsked = [&] { nested = window->onCloseRequest(CloseOrigin::User); };
    ui.answersAfterFailedSave = {SaveFailureChoice::KeepRunning};
    EXPECT_EQ(window->onCloseRequest(CloseOrigin::User), AfterClose::KeepRunning);
    EXPECT_EQ(nested, AfterClose::KeepRunning);
    EXPECT_EQ(ui.failedSaveQuestions.size(), 1u);
    EXPECT_TRUE(ui.consoleMessages.empty());
}

// A close request can reach a window hidden in the tray; kept running, it must stay reachable.
TEST_F(FailedSaveTest, KeepingTheProgramRunningFromTheTrayBringsTheIconBack) {
    for (const bool trayStaysThere : {true, false}) {
        FakeWindowUi trayUi;
        MainWindow closing{trayUi, SlotFile{folder / "not-a-folder" / "date.ini"}};
        closing.onLoad();
        closing.onTrayButtonClick();
        ASSERT_FALSE(trayUi.windowShown);
        trayUi.desktopHasTray = trayStaysThere;
        trayUi.answersAfterFailedSave = {SaveFailureChoice::KeepRunning};

        EXPECT_EQ(closing.onCloseRequest(CloseOrigin::User), AfterClose::KeepRunning);
        EXPECT_EQ(trayUi.trayIconShown, trayStaysThere);
        EXPECT_EQ(trayUi.windowShown, !trayStaysThere);
        closing.onTrayIconActivity();
        EXPECT_TRUE(trayUi.windowShown);
        EXPECT_FALSE(trayUi.trayIconShown);
    }
}

TEST_F(MainWindowTest, AnUnreadableFileIsLeftAloneAndTheUserToldWhyAtClose) {
    std::filesystem::create_directory(iniPath());  // exists, cannot be read as a file
    start();
    EXPECT_EQ(ui.rows[0], (RowLook{"C", COLOR_NORMAL, true, ""}));
    EXPECT_EQ(window->onCloseRequest(CloseOrigin::User), AfterClose::Quit);
    EXPECT_EQ(ui.failedSaveQuestions.size(), 1u);
    EXPECT_TRUE(std::filesystem::is_directory(iniPath()));
}

}  // namespace
}  // namespace harumo::testing
