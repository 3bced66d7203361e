#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "tests/window/fake_window_ui.h"
#include "window/tray_hider.h"

namespace harumo::testing {
namespace {

using std::chrono::milliseconds;

class TrayHiderTest : public ::testing::Test {
protected:
    void hide() {
        tray.onTrayButtonClick();
        ASSERT_FALSE(ui.windowShown);
        ASSERT_TRUE(ui.trayIconShown);
    }
    void expectShownWithoutIcon() const {
        EXPECT_TRUE(ui.windowShown);
        EXPECT_FALSE(ui.trayIconShown);
        EXPECT_EQ(tray.place(), WindowPlace::Shown);
    }
    void expectInTray() const {
        EXPECT_FALSE(ui.windowShown);
        EXPECT_TRUE(ui.trayIconShown);
        EXPECT_EQ(tray.place(), WindowPlace::InTray);
    }

    struct FakeHover : TrayHoverUi {
        void startTrayHoverTimer(milliseconds delay) override { timers.push_back(delay); }
        std::vector<milliseconds> timers;
    };

    FakeWindowUi ui;
    FakeHover hover;
    TrayHider tray{ui, hover};
};

TEST_F(TrayHiderTest, ThinButtonAndMinimiseHideIntoTheTrayAndGiveItTwoSecondsToShowTheIcon) {
    for (const bool minimise : {false, true}) {
        SCOPED_TRACE(minimise ? "minimise" : "thin button");
        FakeWindowUi fresh;
        TrayHider hider{fresh};
        minimise ? hider.onMinimize() : hider.onTrayButtonClick();
        EXPECT_FALSE(fresh.windowShown);
        EXPECT_TRUE(fresh.trayIconShown);
        EXPECT_EQ(hider.place(), WindowPlace::InTray);
        EXPECT_EQ(fresh.trayIconChecks, std::vector<milliseconds>{milliseconds{2000}});
        EXPECT_EQ(fresh.leftOutOfReach, 0);
    }
}

TEST_F(TrayHiderTest, WithoutATrayTheThinButtonLeavesTheWindowAndAMinimiseIsUndone) {
    ui.desktopHasTray = false;
    tray.onTrayButtonClick();
    EXPECT_EQ(ui.calls, (std::vector<std::string>{"tray icon add"}));
    tray.onMinimize();
    EXPECT_EQ(ui.calls.back(), "show");
    expectShownWithoutIcon();
    EXPECT_TRUE(ui.trayIconChecks.empty());
    EXPECT_EQ(ui.leftOutOfReach, 0);
}

TEST_F(TrayHiderTest, ThinButtonWhileInTheTrayAddsNoSecondIcon) {
    hide();
    ui.calls.clear();
    tray.onTrayButtonClick();
    tray.onMinimize();
    EXPECT_TRUE(ui.calls.empty());
}

TEST_F(TrayHiderTest, AnyReportFromTheIconBringsTheWindowBackAndTakesTheIconDown) {
    hide();
    tray.onTrayIconActivity();
    expectShownWithoutIcon();
    EXPECT_EQ(ui.leftOutOfReach, 0);
    // A late report, from the icon just removed, neither hides the window nor adds an icon.
    tray.onTrayIconActivity();
    expectShownWithoutIcon();
    EXPECT_EQ(ui.trayIconChecks.size(), 1u);
}

// Hiding and restoring over and over keeps the window and its icon in step.
TEST_F(TrayHiderTest, HideAndRestoreRepeat) {
    for (int round = 0; round < 3; ++round) {
        hide();
        tray.onTrayIconActivity();
        expectShownWithoutIcon();
    }
    EXPECT_EQ(ui.trayIconChecks.size(), 3u);
    EXPECT_EQ(ui.leftOutOfReach, 0);
}

TEST_F(TrayHiderTest, AnIconTheTrayNeverShowsBringsTheWindowBack) {
    ui.trayShowsIcons = false;
    hide();
    tray.onTrayIconCheck();
    expectShownWithoutIcon();
}

TEST_F(TrayHiderTest, AnIconTheTrayShowsKeepsTheWindowInTheTray) {
    hide();
    tray.onTrayIconCheck();
    expectInTray();
}

// The check of an earlier hide can run after the window came back, or while it is shown.
TEST_F(TrayHiderTest, ACheckAfterTheWindowCameBackChangesNothing) {
    ui.trayShowsIcons = false;
    hide();
    tray.onTrayIconActivity();
    ui.calls.clear();
    tray.onTrayIconCheck();
    EXPECT_TRUE(ui.calls.empty());
    expectShownWithoutIcon();
}

TEST_F(TrayHiderTest, ATrayThatGoesAwayBringsAHiddenWindowBack) {
    hide();
    tray.onTrayGone();
    expectShownWithoutIcon();
    EXPECT_EQ(ui.leftOutOfReach, 0);
    ui.calls.clear();
    tray.onTrayGone();  // once more, shown: nothing to do
    EXPECT_TRUE(ui.calls.empty());
}

TEST_F(TrayHiderTest, ATrayThatStartsAgainGetsTheIconBackAndAnotherTwoSeconds) {
    hide();
    tray.onTrayStarted();
    expectInTray();
    EXPECT_EQ(ui.trayIconChecks.size(), 2u);
    // and, as after the first hide, an icon it does not show brings the window back
    ui.trayShowsIcons = false;
    tray.onTrayIconCheck();
    expectShownWithoutIcon();
}

TEST_F(TrayHiderTest, ATrayThatStartsAgainAndRefusesTheIconBringsTheWindowBack) {
    hide();
    ui.desktopHasTray = false;
    tray.onTrayStarted();
    expectShownWithoutIcon();
    EXPECT_EQ(ui.leftOutOfReach, 0);
}

TEST_F(TrayHiderTest, ATrayThatStartsWhileTheWindowIsShownGetsNoIcon) {
    tray.onTrayStarted();
    EXPECT_TRUE(ui.calls.empty());
}

// The tray's reports do not come as mouse moves: a move over the window, with any buttons held,
// never hides it, shows it or puts an icon up, in either place.
TEST_F(TrayHiderTest, AMoveOverTheWindowLeavesWindowAndIconAlone) {
    const MouseButtons held[] = {
        {}, {.left = true}, {.right = true}, {.middle = true}, {.left = true, .right = true},
    };
    for (const bool inTray : {false, true}) {
        for (const MouseButtons& buttons : held) {
            SCOPED_TRACE(::testing::Message()
                         << inTray << buttons.left << buttons.right << buttons.middle);
            FakeWindowUi fresh;
            TrayHider hider{fresh};
            if (inTray) {
                hider.onTrayButtonClick();
            }
            hider.onBackgroundMouseMove(buttons);
            EXPECT_EQ(fresh.windowShown, !inTray);
            EXPECT_EQ(fresh.trayIconShown, inTray);
            EXPECT_EQ(hider.place(), inTray ? WindowPlace::InTray : WindowPlace::Shown);
        }
    }
}

TEST_F(TrayHiderTest, CloseTakesTheIconDownWhetherOrNotOneIsShown) {
    tray.onClose();
    EXPECT_EQ(ui.calls, (std::vector<std::string>{"tray icon delete"}));
    hide();
    tray.onClose();
    EXPECT_FALSE(ui.trayIconShown);
}

// Where the tray reports every move over the icon, the window comes back once the pointer has
// been there a moment, so that a right click just after it arrives still finds the icon's menu.
TEST_F(TrayHiderTest, MovesOverTheIconBringTheWindowBackAMomentLater) {
    hide();
    tray.onTrayIconPass();
    tray.onTrayIconPass();
    EXPECT_EQ(hover.timers, std::vector<milliseconds>{TRAY_HOVER_DELAY});
    expectInTray();
    tray.onTrayHoverTimer();
    expectShownWithoutIcon();
    tray.onTrayIconPass();  // shown: nothing more to wait for
    EXPECT_EQ(hover.timers.size(), 1u);
}

// A timer asked for during one stay in the tray must not bring the window out of the next.
TEST_F(TrayHiderTest, AHoverTimerOfAnEarlierStayInTheTrayChangesNothing) {
    hide();
    tray.onTrayIconPass();
    tray.onTrayIconActivity();  // a click brought it back first
    hide();
    tray.onTrayHoverTimer();
    expectInTray();
}

TEST_F(TrayHiderTest, WhileTheIconsMenuIsOpenTheWindowStaysInTheTray) {
    hide();
    tray.onTrayIconPass();
    tray.onTrayMenuOpened();
    tray.onTrayHoverTimer();
    tray.onTrayIconActivity();
    tray.onTrayIconPass();
    expectInTray();
    tray.onTrayMenuClosed();  // closed without a choice: the pointer brings it back as ever
    tray.onTrayIconPass();
    tray.onTrayHoverTimer();
    expectShownWithoutIcon();
}

}  // namespace
}  // namespace harumo::testing
