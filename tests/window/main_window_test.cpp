/*
 * Drives MainWindow through its handlers as a toolkit would, with a FakeWindowUi that records the
 * calls made to it and gives answers prepared beforehand. onLoad comes first. After it a change
 * asks for a save timer, onSaveTimer starts the save on its own thread and onSaveFinished takes in
 * its end, while a close saves by itself. The tests then compare the recorded calls, rows and
 * messages, and often read the slot file back from the disk. Hooks such as whileAsked run inside
 * an open question, which lets a test send a second request while the first is still being
 * handled.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "store/display_path.h"
#include "tests/window/window_fixture.h"
#include "window/save_choices.h"

namespace harumo::testing {
namespace {

using MainWindowTest = WindowFixture;

TEST_F(MainWindowTest, LoadGoesOnTopBeforeFillingEveryRowFromTheFile) {
    // The first letter of a value is the lock state and the rest is the text, with @[CRLF] for a
    // line break. So K1 is a red row holding two lines, and K2 a green row holding "x". Slots the
    // file leaves out, such as 19, come up empty and unlocked.
    writeBytes(iniPath(), "[DATA]\r\nK0=C\r\nK1=Rabc@[CRLF]def\r\nK2=Gx\r\n");
    MainWindow loading{ui, ui, SlotFile{iniPath()}};
    loading.onLoad();

    // One "topmost on" and one call for each row. ASSERT ends the test on a wrong count, since
    // front() and back() need a vector that is not empty.
    ASSERT_EQ(ui.calls.size(), 1u + SLOT_COUNT);
    EXPECT_EQ(ui.calls.front(), "topmost on");
    EXPECT_EQ(ui.calls.back(), "row 19");
    EXPECT_EQ(ui.rows[1], (RowFace{"R", COLOR_RED, false, "abc ... def"}));
    EXPECT_EQ(ui.rows[2], (RowFace{"G", COLOR_GREEN, false, "x"}));
    EXPECT_EQ(ui.rows[19], (RowFace{"C", COLOR_NORMAL, true, ""}));
}

TEST_F(MainWindowTest, FirstStartWithoutAFileShowsTwentyEmptyUnlockedRows) {
    // A file that does not exist gives empty slots. A path that exists but cannot be read is
    // another case, which the UnreadableAtStartTest tests cover.
    start();
    for (const RowFace& row : ui.rows) {
        EXPECT_EQ(row, (RowFace{"C", COLOR_NORMAL, true, ""}));
    }
}

// A toolkit shows a row's words as they come: its names, preview and tooltips follow the slot's
// text and its lock.
TEST_F(MainWindowTest, ARowIsHandedItsNamesPreviewAndTooltipsWithItsLook) {
    // The file counts slots from 0 and the names shown to people count from 1, so K3 must appear
    // as "Slot 4".
    startWith("[DATA]\r\nK3=Rfirst@[CRLF]second\r\n");
    // This is a reference to the fake's entry and not a copy. The checks made through it have to
    // stand before the clicks below, which give the row a new look.
    const RowLook& locked = ui.looks[3];
    EXPECT_EQ(locked.names, (RowNames{"Slot 4", "Slot 4 lock: red",
                                      "Slot 4: " + locked.label + " - copy", "Into slot 4"}));
    EXPECT_EQ(locked.preview, "[locked]\nfirst\nsecond");
    EXPECT_EQ(locked.copyTip, "Click to copy:\n[locked]\nfirst\nsecond");
    EXPECT_EQ(locked.pasteTip, "Locked");
    EXPECT_EQ(ui.looks[0].names.copy, "Slot 1: empty - copy");
    EXPECT_EQ(ui.looks[0].preview, "(empty)");

    // Two presses take the lock from red through green to unlocked. The "[locked]" line then
    // leaves the preview, and the paste button's tip changes.
    window->onLockClick(3);
    window->onLockClick(3);
    const RowLook& unlocked = ui.looks[3];
    EXPECT_EQ(unlocked.names.lock, "Slot 4 lock: grey");
    EXPECT_EQ(unlocked.preview, "first\nsecond");
    EXPECT_EQ(unlocked.pasteTip, "Take the clipboard in");
}

TEST_F(MainWindowTest, LockButtonCyclesRedGreenGreyAndRepaintsOnlyItsRow) {
    // The first press asks for a save; the others come while it is still due.
    start();
    const RowFace expected[] = {
        {"R", COLOR_RED, false, ""},
        {"G", COLOR_GREEN, false, ""},
        {"C", COLOR_NORMAL, true, ""},
    };
    for (const RowFace& look : expected) {
        // Tells the first round by comparing addresses, which works because the loop takes the
        // array's elements by reference. A copy would never have the address of expected[0].
        const bool first = &look == &expected[0];
        ui.calls.clear();
        window->onLockClick(4);
        EXPECT_EQ(ui.calls, first ? (std::vector<std::string>{"row 4", "save timer"})
                                  : (std::vector<std::string>{"row 4"}));
        EXPECT_EQ(ui.rows[4], look);
    }
}

// Every change is saved soon, in the background, so that a kill loses at most the last seconds.
TEST_F(MainWindowTest, EveryChangeIsSavedSoonWithoutTheClose) {
    // Both changes act on slot 3, the one the checks below read. They are given the fake as well,
    // because the paste needs its clipboard filled before the click.
    const struct {
        const char* name;
        std::function<void(MainWindow&, FakeWindowUi&)> change;
        LockState lock;
        std::string text;
    } cases[] = {
        {"lock", [](MainWindow& w, FakeWindowUi&) { w.onLockClick(3); }, LockState::LockedRed, ""},
        {"paste",
         [](MainWindow& w, FakeWindowUi& fake) {
             fake.clipboard = {ClipboardRead::Outcome::Text, "pasted"};
             w.onPasteClick(3);
         },
         LockState::Unlocked, "pasted"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case must start without a file. Left over from the first case, it would load slot 3
        // locked in red, so the paste of the second would be refused, and the check that nothing
        // is saved yet would fail.
        std::filesystem::remove(iniPath());
        FakeWindowUi fake;
        MainWindow changed{fake, fake, SlotFile{iniPath()}};
        changed.onLoad();
        c.change(changed, fake);
        // One change asks for exactly one timer. The fake only notes the request, so nothing
        // reaches the disk until runBackgroundSave below.
        ASSERT_EQ(fake.saveTimers,
                  (std::vector<std::chrono::milliseconds>{SaveScheduler::SAVE_DELAY}));
        EXPECT_FALSE(std::filesystem::exists(iniPath())) << "saved before the timer ran out";
        runBackgroundSave(changed, fake);
        const SlotBoard saved = reload();
        EXPECT_EQ(saved.lockState(3), c.lock);
        EXPECT_EQ(saved.text(3), c.text);
        EXPECT_TRUE(fake.saveProblems.empty());
    }
}

TEST_F(MainWindowTest, TheHistoryIsSavedWithTheBoardSoUndoWorksAcrossARestart) {
    startWith("[DATA]\r\nK0=Cbefore\r\n");
    ui.clipboard = ClipboardRead{ClipboardRead::Outcome::Text, "pasted"};
    // Two changes in a known order: slot 0 goes from "before" to "pasted", then slot 1 is locked
    // in red. The undos after the restart must take them back in reverse.
    window->onPasteClick(0);
    window->onLockClick(1);
    runBackgroundSave();
    EXPECT_NE(readBytes(folder / "date.history.ini").find("E1=K0 before"), std::string::npos);
    ASSERT_EQ(window->onCloseRequest(CloseOrigin::User), AfterClose::Quit);
    EXPECT_EQ(readBytes(iniPath()).find("before"), std::string::npos)
        << "date.ini holds the board alone, as it always did";

    // A second start on the same files. Whatever undo finds from here on was read from the disk.
    start();
    // The key is pressed on row 5, which neither change touched. Undo takes back the newest change
    // wherever it was made: first the lock of slot 1, then the paste into slot 0.
    EXPECT_TRUE(window->rows().onRowKey(5, KeyAction::Undo));
    EXPECT_EQ(board().lockState(1), LockState::Unlocked);
    EXPECT_EQ(ui.rows[1].flag, "C");
    EXPECT_TRUE(window->rows().onRowKey(5, KeyAction::Undo));
    EXPECT_EQ(board().text(0), "before");
    EXPECT_EQ(ui.rows[0].label, "before");
    // Undoing the paste does not lose the pasted text, which is now the first of slot 0's earlier
    // texts.
    EXPECT_EQ(*window->history().earlierTexts(0).front(), "pasted");
}

TEST_F(MainWindowTest, ACopyOrARefusedPasteChangesNothingAndAsksForNoSave) {
    startWith("[DATA]\r\nK0=Rkept\r\n");
    // The result is dropped on purpose, as this test asks just whether a save was requested.
    static_cast<void>(window->onCopyClick(0));
    window->onPasteClick(0);  // locked
    // Slot 1 is not locked, so this paste is refused because of the clipboard alone and not
    // because of a lock.
    ui.clipboard = {ClipboardRead::Outcome::Unavailable, {}};
    window->onPasteClick(1);
    EXPECT_TRUE(ui.saveTimers.empty());
}

// The close must not write beside a save under way, nor miss what changed after it began.
TEST_F(MainWindowTest, TheCloseWaitsForASaveUnderWayAndSavesTheLatestBoard) {
    start();
    window->onLockClick(3);
    // Read before the save starts. Taken later, the count could already include this save's end,
    // and the wait below would be for one that never comes.
    const int before = ui.savesFinished;
    window->onSaveTimer();  // the save starts on its thread
    // The save under way began with slot 3 red, and this press makes it green. Green on the disk
    // after the close means that the close wrote the board again and that the older save did not
    // land on top of it.
    window->onLockClick(3);
    EXPECT_EQ(window->onCloseRequest(CloseOrigin::User), AfterClose::Quit);
    EXPECT_EQ(reload().lockState(3), LockState::LockedGreen);
    // Waits for the thread to report its end, so that onSaveFinished is called in the order a
    // toolkit would deliver it.
    waitForSaveEnd(ui, before);
    window->onSaveFinished();  // its end, delivered after the close: nothing more happens
    window->onSaveTimer();
    EXPECT_EQ(reload().lockState(3), LockState::LockedGreen);
    EXPECT_TRUE(ui.saveProblems.empty());
}

TEST_F(MainWindowTest, CloseRemovesTheIconLeavesTheTopThenSaves) {
    start();
    window->onLockClick(3);
    EXPECT_EQ(window->onCloseRequest(CloseOrigin::User), AfterClose::Quit);
    // The first two calls come from the click and the last two from the close. The icon is deleted
    // although the window was never in the tray, so the close does not depend on where the window
    // was.
    EXPECT_EQ(ui.calls,
              (std::vector<std::string>{"row 3", "save timer", "tray icon delete", "topmost off"}));

    SlotBoard reloaded;
    ASSERT_TRUE(SlotFile{iniPath()}.loadSlots(reloaded).ok());
    EXPECT_EQ(reloaded.lockState(3), LockState::LockedRed);
}

TEST_F(MainWindowTest, CloseRunsOnceWhateverAsksForIt) {
    start();
    EXPECT_EQ(window->onCloseRequest(CloseOrigin::Signal), AfterClose::Quit);
    // With the file gone, a second save would give itself away by creating it again.
    std::filesystem::remove(iniPath());
    ui.calls.clear();
    EXPECT_EQ(window->onCloseRequest(CloseOrigin::SessionEnd), AfterClose::AlreadyClosed);
    EXPECT_TRUE(ui.calls.empty());
    EXPECT_FALSE(std::filesystem::exists(iniPath()));
}

TEST_F(MainWindowTest, StartedAgainTheWindowComesOutOfTheTrayToTheFront) {
    const struct {
        bool inTray;
        // Out of the tray, the window is shown before the icon is deleted, so there is no moment
        // at which the user has neither.
        std::vector<std::string> calls;
    } cases[] = {
        {true, {"show", "tray icon delete", "raise"}},
        {false, {"raise"}},
    };
    for (const auto& each : cases) {
        // The round before leaves the fake with a hidden window and a tray icon, so both the fake
        // and the window are made new.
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
        window->onTrayButtonClick();
        EXPECT_FALSE(ui.windowShown);
        EXPECT_TRUE(ui.trayIconShown);
    }
}

// Told that it is shown, the new start would end, and the program that is ending with it: the
// user's start would leave nothing running.
TEST_F(MainWindowTest, StartedAgainWhileEndingTheProgramLetsTheNewStartWait) {
    start();
    std::optional<ShowOutcome> asTheCloseBegins;
    // The hook runs inside onCloseRequest, when the icon is being removed and the close has not
    // yet returned. The optional starts empty, so the test also fails if the hook is never
    // reached.
    ui.whileTrayIconRemoved = [this, &asTheCloseBegins] {
        asTheCloseBegins = window->onShowRequest();
    };
    ASSERT_EQ(window->onCloseRequest(CloseOrigin::User), AfterClose::Quit);
    EXPECT_EQ(asTheCloseBegins, ShowOutcome::Closing);
    ui.calls.clear();
    EXPECT_EQ(window->onShowRequest(), ShowOutcome::Closing);
    EXPECT_TRUE(ui.calls.empty());
}

// A save that cannot succeed: the file's folder is in fact a regular file.
class FailedSaveTest : public WindowFixture {
protected:
    // A file cannot be created below a regular file, so a save to this path fails however often it
    // is tried. Loading asks nothing. The window is built here by hand because it needs this path
    // as its slot file.
    void SetUp() override {
        writeBytes(folder / "not-a-folder", "");
        window =
            std::make_unique<MainWindow>(ui, ui, SlotFile{folder / "not-a-folder" / "date.ini"});
        window->onLoad();
        // Drops the calls made by the load, so a test sees those of its own steps.
        ui.calls.clear();
    }
};

TEST_F(FailedSaveTest, UserIsAskedWithThePathAndTheReason) {
    // The answers are used in order, one for each question: trying again fails and brings the
    // second question, which ends the program without a save. No slot was changed, so a close
    // saves, and can fail, even then.
    ui.answersAfterFailedSave = {SaveFailureChoice::TryAgain, SaveFailureChoice::QuitWithoutSaving};
    EXPECT_EQ(window->onCloseRequest(CloseOrigin::User), AfterClose::Quit);
    ASSERT_EQ(ui.failedSaveQuestions.size(), 2u);
    EXPECT_NE(ui.failedSaveQuestions[0].find("not-a-folder"), std::string::npos);
    // The question is the path, " | " and the reason. The separator is three characters long, so
    // its position plus 3 is where the reason starts: in "a/b | no" that is 3 + 3 = 6, and the
    // length of 8 lies beyond it.
    EXPECT_GT(ui.failedSaveQuestions[0].size(),
              ui.failedSaveQuestions[0].find(" | ") + 3);  // a reason follows the path
}

// A file that cannot be written now may stay so: the close offers another file beside trying
// again, and the slots go there.
TEST_F(FailedSaveTest, TheCloseAlsoOffersAnotherFileAndSavesThere) {
    // A lock that an empty board would not have, so the picked file can be told from one saved
    // without the slots.
    window->onLockClick(3);
    const std::filesystem::path picked = folder / "elsewhere.ini";
    ui.answersAfterFailedSave = {SaveFailureChoice::SaveElsewhere};
    // The choice and the file come from separate lists, as the user first answers the question and
    // then picks a file in a dialog.
    ui.otherSlotFiles = {picked};
    EXPECT_EQ(window->onCloseRequest(CloseOrigin::User), AfterClose::Quit);
    ASSERT_EQ(ui.offeredRetries, (std::vector<SaveRetry>{SaveRetry::TryAgain}));
    SlotBoard saved;
    ASSERT_TRUE(SlotFile{picked}.loadSlots(saved).ok());
    EXPECT_EQ(saved.lockState(3), LockState::LockedRed);

    using enum SaveFailureChoice;
    EXPECT_EQ(offeredSaveChoices(SaveRetry::TryAgain),
              (std::vector{TryAgain, SaveElsewhere, QuitWithoutSaving, KeepRunning}));
    EXPECT_EQ(offeredSaveChoices(SaveRetry::SaveElsewhere),
              (std::vector{SaveElsewhere, QuitWithoutSaving, KeepRunning}))
        << "a file refused for good is not tried again";
}

TEST_F(FailedSaveTest, KeepingTheProgramRunningPutsItBackOnTopAndAllowsAnotherClose) {
    ui.answersAfterFailedSave = {SaveFailureChoice::KeepRunning};
    EXPECT_EQ(window->onCloseRequest(CloseOrigin::User), AfterClose::KeepRunning);
    ASSERT_GE(ui.calls.size(), 2u);
    // The close had already taken the window off the top, so keeping the program running has to
    // put it back.
    EXPECT_EQ(ui.calls[ui.calls.size() - 2], "topmost on");
    EXPECT_EQ(ui.calls.back(), "save timer") << "the slots are still unsaved: tried again soon";

    ui.failedSaveQuestions.clear();
    // No answer is left for this close, and the fake then quits without saving. What counts is
    // that the question is asked anew: the earlier answer does not hold for later closes.
    EXPECT_EQ(window->onCloseRequest(CloseOrigin::User), AfterClose::Quit);
    EXPECT_EQ(ui.failedSaveQuestions.size(), 1u);
}

TEST_F(FailedSaveTest, WithNobodyToAskTheReasonGoesToTheConsole) {
    // A close that ends in Quit is final, so each origin gets a window and a fake of its own.
    // Neither a signal nor the end of a session can wait for an answer, so the program quits
    // although the save failed.
    for (CloseOrigin origin : {CloseOrigin::Signal, CloseOrigin::SessionEnd}) {
        FakeWindowUi quietUi;
        MainWindow closing{quietUi, quietUi, SlotFile{folder / "not-a-folder" / "date.ini"}};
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
        MainWindow closing{askedUi, askedUi, SlotFile{folder / "not-a-folder" / "date.ini"}};
        closing.onLoad();
        // Starts with a value the test does not expect, so a hook that never runs is noticed.
        AfterClose nested = AfterClose::KeepRunning;
        askedUi.whileAsked = [&] { nested = closing.onCloseRequest(origin); };
        // This answer must have no effect. If the outer close still acted on it after the nested
        // one had ended the program, a second question would be counted below.
        askedUi.answersAfterFailedSave = {SaveFailureChoice::TryAgain};

        // Of the two requests just one returns Quit, so the program is told to quit once. The
        // outer one learns that it is already closed.
        EXPECT_EQ(closing.onCloseRequest(CloseOrigin::User), AfterClose::AlreadyClosed);
        EXPECT_EQ(nested, AfterClose::Quit) << "the request that ended it is the one to quit";
        EXPECT_EQ(askedUi.abandonedQuestions, 1);
        EXPECT_EQ(askedUi.failedSaveQuestions.size(), 1u);  // no second try after the end
        ASSERT_EQ(askedUi.consoleMessages.size(), 1u);
        EXPECT_NE(askedUi.consoleMessages[0].find("not-a-folder"), std::string::npos);
        EXPECT_EQ(closing.onCloseRequest(CloseOrigin::User), AfterClose::AlreadyClosed);
        EXPECT_EQ(askedUi.failedSaveQuestions.size(), 1u);
    }
}

TEST_F(FailedSaveTest, ACloseBoxPressedWhileTheUserIsAskedAsksNothingMore) {
    // Starts as Quit, the opposite of what is expected. The nested request returns KeepRunning at
    // once, without a question, and the answer to the open question decides for the outer one.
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
        MainWindow closing{trayUi, trayUi, SlotFile{folder / "not-a-folder" / "date.ini"}};
        closing.onLoad();
        closing.onTrayButtonClick();
        ASSERT_FALSE(trayUi.windowShown);
        // Set after the window went into the tray, so in the second round the tray disappears
        // while the window is hidden there.
        trayUi.desktopHasTray = trayStaysThere;
        trayUi.answersAfterFailedSave = {SaveFailureChoice::KeepRunning};

        EXPECT_EQ(closing.onCloseRequest(CloseOrigin::User), AfterClose::KeepRunning);
        // Exactly one of icon and window must be there. With no tray to hold an icon, the window
        // itself has to come back, or the running program could not be reached.
        EXPECT_EQ(trayUi.trayIconShown, trayStaysThere);
        EXPECT_EQ(trayUi.windowShown, !trayStaysThere);
        // In the second round the window is already shown, and this late event must leave it so.
        closing.onTrayIconActivity();
        EXPECT_TRUE(trayUi.windowShown);
        EXPECT_FALSE(trayUi.trayIconShown);
    }
}

// A save that fails in the background blocks nothing: said once, without a question; the board
// is kept, and the save is tried again by itself, and at the close.
TEST_F(FailedSaveTest, ABackgroundSaveThatFailsIsSaidOnceAndTriedAgainLater) {
    window->onLockClick(0);
    // Removes the click's own request, so that what is found below was asked for by the failed
    // save.
    ui.saveTimers.clear();
    runBackgroundSave();
    ASSERT_EQ(ui.saveProblems.size(), 1u);
    EXPECT_NE(ui.saveProblems[0].find("not-a-folder"), std::string::npos);
    EXPECT_TRUE(ui.failedSaveQuestions.empty());
    EXPECT_EQ(board().lockState(0), LockState::LockedRed);
    EXPECT_EQ(ui.saveTimers, std::vector<std::chrono::milliseconds>{SaveScheduler::SAVE_DELAY})
        << "tried again without another change";

    runBackgroundSave();
    EXPECT_EQ(ui.saveProblems.size(), 1u) << "the same failure is not said twice";

    // Having been told of the failure in the background does not spare the user the question, as
    // closing now would lose the slots.
    EXPECT_EQ(window->onCloseRequest(CloseOrigin::User), AfterClose::Quit);
    EXPECT_EQ(ui.failedSaveQuestions.size(), 1u) << "the close asks";
    EXPECT_EQ(ui.offeredRetries, (std::vector<SaveRetry>{SaveRetry::TryAgain}));
}

TEST_F(FailedSaveTest, ABackgroundSaveThatWorksAgainLetsTheNextFailureBeSaid) {
    window->onLockClick(0);
    runBackgroundSave();
    ASSERT_EQ(ui.saveProblems.size(), 1u);
    // A real folder in place of the file lets the next save succeed. That save adds no message,
    // but it ends the run of failures, so the next one counts as new and is said.
    std::filesystem::remove(folder / "not-a-folder");
    std::filesystem::create_directory(folder / "not-a-folder");
    window->onLockClick(0);
    runBackgroundSave();
    EXPECT_EQ(ui.saveProblems.size(), 1u);
    // The folder holds what was saved by now, so remove, which takes just an empty folder, would
    // not do.
    std::filesystem::remove_all(folder / "not-a-folder");
    writeBytes(folder / "not-a-folder", "");
    window->onLockClick(0);
    runBackgroundSave();
    EXPECT_EQ(ui.saveProblems.size(), 2u);
}

// The file exists but cannot be read: said at start, with the choice to try again or go on.
class UnreadableAtStartTest : public WindowFixture {
protected:
    // A folder at the file's path exists but cannot be read as a file. The window is not started
    // here, because the answers and hooks have to be in place before the load asks.
    void SetUp() override { std::filesystem::create_directory(iniPath()); }
    // Works only while the folder at that path is empty, since std::filesystem::remove throws on
    // one that is not.
    void makeReadable(std::string_view bytes) {
        std::filesystem::remove(iniPath());
        writeBytes(iniPath(), bytes);
    }
};

TEST_F(UnreadableAtStartTest, AskedUntilTheFileCanBeReadOrTheUserGoesOn) {
    // Two answers but three questions: with the list used up, the fake goes on with empty slots.
    ui.answersAfterFailedLoad = {LoadFailureChoice::TryAgain, LoadFailureChoice::TryAgain};
    start();
    ASSERT_EQ(ui.failedLoadQuestions.size(), 3u) << "asked until the answer was to go on";
    EXPECT_NE(ui.failedLoadQuestions[0].find("date.ini | "), std::string::npos);
}

TEST_F(UnreadableAtStartTest, TryingAgainReadsTheFileOnceItCanBeRead) {
    ui.answersAfterFailedLoad = {LoadFailureChoice::TryAgain};
    // The file becomes readable while the question is open, so the second try, made after the
    // answer, finds it.
    ui.whileAsked = [&] { makeReadable("[DATA]\r\nK2=Gback\r\n"); };
    start();
    EXPECT_EQ(ui.failedLoadQuestions.size(), 1u);
    EXPECT_EQ(board().text(2), "back");
    EXPECT_EQ(ui.rows[2], (RowFace{"G", COLOR_GREEN, false, "back"}));
    window->onLockClick(2);
    EXPECT_EQ(window->onCloseRequest(CloseOrigin::User), AfterClose::Quit);
    EXPECT_TRUE(ui.failedSaveQuestions.empty()) << "a file read on the second try may be saved";
}

// Going on with empty slots: the file is never replaced, so the close offers another file.
TEST_F(UnreadableAtStartTest, TheCloseOffersAnotherFileInsteadOfTryingAgain) {
    ui.answersAfterFailedLoad = {LoadFailureChoice::GoOnEmpty};
    start();
    EXPECT_EQ(ui.rows[0], (RowFace{"C", COLOR_NORMAL, true, ""}));
    window->onLockClick(5);

    const std::filesystem::path picked = folder / "elsewhere.ini";
    ui.answersAfterFailedSave = {SaveFailureChoice::SaveElsewhere,
                                 SaveFailureChoice::SaveElsewhere};
    // Cancelling the dialog neither saves nor quits: the question comes back, which is why two
    // choices are prepared. Both times it offers another file instead of a new try, because
    // date.ini was never read.
    ui.otherSlotFiles = {std::nullopt, picked};  // the first save dialog is cancelled
    EXPECT_EQ(window->onCloseRequest(CloseOrigin::User), AfterClose::Quit);
    EXPECT_EQ(ui.offeredRetries,
              (std::vector<SaveRetry>{SaveRetry::SaveElsewhere, SaveRetry::SaveElsewhere}));
    EXPECT_TRUE(std::filesystem::is_directory(iniPath())) << "the unreadable file was replaced";
    SlotBoard saved;
    ASSERT_TRUE(SlotFile{picked}.loadSlots(saved).ok());
    EXPECT_EQ(saved.lockState(5), LockState::LockedRed);
}

TEST_F(UnreadableAtStartTest, ASaveElsewhereThatFailsAsksAgainAboutThatFile) {
    start();
    ui.answersAfterFailedSave = {SaveFailureChoice::SaveElsewhere, SaveFailureChoice::KeepRunning};
    // The picked path lies below "missing-folder", which the next step makes a regular file, so
    // this save fails too. The second question must name the file just picked and not date.ini.
    ui.otherSlotFiles = {folder / "missing-folder" / "x" / "elsewhere.ini"};
    writeBytes(folder / "missing-folder", "");  // a file where the folder would be
    EXPECT_EQ(window->onCloseRequest(CloseOrigin::User), AfterClose::KeepRunning);
    ASSERT_EQ(ui.failedSaveQuestions.size(), 2u);
    EXPECT_NE(ui.failedSaveQuestions[1].find("elsewhere.ini"), std::string::npos);
}

// The close's report and its question put the reason after "not saved to <file>": the reason
// says neither of those again.
TEST_F(UnreadableAtStartTest, TheRefusedSaveIsReportedWithoutSayingAnythingTwice) {
    start();
    window->onLockClick(0);
    ui.answersAfterFailedSave = {SaveFailureChoice::KeepRunning};
    ASSERT_EQ(window->onCloseRequest(CloseOrigin::User), AfterClose::KeepRunning);
    // The first close asks and is told to keep running. The signal then fails to save as well, but
    // asks nobody, so the same reason also comes out as a console report and both wordings can be
    // checked.
    ASSERT_EQ(window->onCloseRequest(CloseOrigin::Signal), AfterClose::Quit);
    const auto count = [](const std::string& text, std::string_view part) {
        std::size_t found = 0;
        // Goes on one character after each hit, and stops when find returns npos.
        for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++found;
        return found;
    };
    const std::string file = displayPath(iniPath());
    ASSERT_EQ(ui.failedSaveQuestions.size(), 1u);
    const std::string& question = ui.failedSaveQuestions[0];
    const std::string reason = question.substr(question.find(" | ") + 3);
    EXPECT_EQ(count(reason, "saved"), 0u) << reason;
    EXPECT_EQ(count(reason, file), 1u) << "only where it says why it could not be read: " << reason;
    ASSERT_FALSE(ui.consoleMessages.empty());
    // In the whole report the file stands twice, once as the place not saved to and once within
    // the reason, which matches the single mention counted in the reason above.
    const std::string& report = ui.consoleMessages.back();
    EXPECT_EQ(count(report, "not saved"), 1u) << report;
    EXPECT_EQ(count(report, file), 2u)
        << "where it was not saved, and why it could not be read: " << report;
}

// Started again while the start's question is open: the question stays the one thing shown,
// and comes to the front from behind other programs' windows, where nothing else would show it.
TEST_F(UnreadableAtStartTest, AStartAgainDuringTheQuestionShowsNoWindowUnderIt) {
    // Starts as Closing, so Shown can only have come from the hook.
    ShowOutcome outcome = ShowOutcome::Closing;
    ui.whileAsked = [&] {
        ui.calls.clear();
        outcome = window->onShowRequest();
        EXPECT_EQ(ui.calls, std::vector<std::string>{"raise question"});
    };
    // The hook calls into window while onLoad is still running, so the pointer has to be set
    // before the load begins.
    window = std::make_unique<MainWindow>(ui, ui, SlotFile{iniPath()});
    window->onLoad();
    EXPECT_EQ(outcome, ShowOutcome::Shown);
}

// A signal that comes while the start's question is open ends the program, saving nothing.
TEST_F(UnreadableAtStartTest, ASignalWhileAskedAtStartEndsTheProgram) {
    AfterClose nested = AfterClose::KeepRunning;
    ui.whileAsked = [&] { nested = window->onCloseRequest(CloseOrigin::Signal); };
    // Never acted on: the signal has ended the program by then, so the load is not tried again and
    // no second question follows.
    ui.answersAfterFailedLoad = {LoadFailureChoice::TryAgain};
    window = std::make_unique<MainWindow>(ui, ui, SlotFile{iniPath()});
    window->onLoad();
    EXPECT_EQ(nested, AfterClose::Quit);
    EXPECT_TRUE(window->closed());
    EXPECT_EQ(ui.failedLoadQuestions.size(), 1u);
    EXPECT_EQ(ui.abandonedQuestions, 1);
    ASSERT_EQ(ui.consoleMessages.size(), 1u);
    EXPECT_NE(ui.consoleMessages[0].find("date.ini"), std::string::npos);
    // The folder is still there, so the end by signal did not replace what could not be read.
    EXPECT_TRUE(std::filesystem::is_directory(iniPath()));
}

// Whatever handler failed, the slots are saved as at the end of a session and the reason said.
TEST_F(MainWindowTest, AHandlerThatFailedReportsAndSavesOnce) {
    start();
    window->onLockClick(2);
    window->onHandlerFailure("bad thing");
    EXPECT_TRUE(window->closed());
    // The save itself works, so the one message is the handler's reason with the program's name
    // before it.
    ASSERT_EQ(ui.consoleMessages.size(), 1u);
    EXPECT_EQ(ui.consoleMessages[0], "harumo: bad thing");
    EXPECT_TRUE(ui.failedSaveQuestions.empty());
    EXPECT_EQ(reload().lockState(2), LockState::LockedRed);

    // Removes the saved file, so a second save would show by creating it again.
    std::filesystem::remove(iniPath());
    window->onHandlerFailure("after the close");
    EXPECT_FALSE(std::filesystem::exists(iniPath())) << "saved a second time";
}

// The tray icon's menu: Show brings the window out of the tray and to the front, Quit saves and
// ends as the close box does, asking where the save fails.
TEST_F(MainWindowTest, TheTrayMenuShowsTheWindowOrQuitsAsTheCloseBox) {
    start();
    window->onLockClick(3);
    window->onTrayButtonClick();
    ASSERT_FALSE(ui.windowShown);
    // Showing the window does not end anything, so the toolkit is told to keep running.
    EXPECT_EQ(window->onTrayMenuChoice(TrayMenuChoice::Show), AfterClose::KeepRunning);
    EXPECT_TRUE(ui.windowShown);
    EXPECT_FALSE(ui.trayIconShown);
    EXPECT_EQ(ui.calls.back(), "raise");

    window->onTrayButtonClick();
    EXPECT_EQ(window->onTrayMenuChoice(TrayMenuChoice::Quit), AfterClose::Quit);
    EXPECT_FALSE(ui.trayIconShown);
    EXPECT_EQ(reload().lockState(3), LockState::LockedRed);
    // After Quit the menu cannot bring the window back: a late Show is answered with
    // AlreadyClosed.
    EXPECT_EQ(window->onTrayMenuChoice(TrayMenuChoice::Show), AfterClose::AlreadyClosed);
}

}  // namespace
}  // namespace harumo::testing
