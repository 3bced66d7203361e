#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/window/fake_window_ui.h"
#include "window/tray_hider.h"

namespace harumo::testing {
namespace {

using Calls = std::vector<std::string>;

TEST(TrayHider, ThinButtonPutsTheIconUpThenHidesTheWindow) {
    FakeWindowUi ui;
    TrayHider tray{ui};
    tray.onTrayButtonClick();
    EXPECT_EQ(ui.calls, (Calls{"tray icon add", "hide"}));
    EXPECT_EQ(tray.place(), WindowPlace::InTray);
}

TEST(TrayHider, WithoutATrayTheWindowStaysShown) {
    FakeWindowUi ui;
    ui.desktopHasTray = false;
    TrayHider tray{ui};
    tray.onTrayButtonClick();
    EXPECT_TRUE(ui.windowShown);
    EXPECT_EQ(tray.place(), WindowPlace::Shown);
}

TEST(TrayHider, TrayReportRestoresTheWindowAndRemovesTheIcon) {
    FakeWindowUi ui;
    TrayHider tray{ui};
    tray.onTrayButtonClick();
    ui.calls.clear();
    tray.onBackgroundMouseMove(MouseButtons::Left);
    EXPECT_EQ(ui.calls, (Calls{"show", "tray icon delete", "pending events"}));
    EXPECT_TRUE(ui.windowShown);
    EXPECT_FALSE(ui.trayIconShown);
    EXPECT_EQ(tray.place(), WindowPlace::Shown);
}

TEST(TrayHider, OnlyTheLeftButtonAloneCounts) {
    const MouseButtons ignored[] = {MouseButtons::None, MouseButtons::Right, MouseButtons::Middle,
                                    MouseButtons::Left | MouseButtons::Right};
    for (MouseButtons buttons : ignored) {
        SCOPED_TRACE(static_cast<unsigned>(buttons));
        FakeWindowUi ui;
        TrayHider tray{ui};
        tray.onTrayButtonClick();
        ui.calls.clear();
        tray.onBackgroundMouseMove(buttons);
        EXPECT_TRUE(ui.calls.empty());
        EXPECT_EQ(tray.place(), WindowPlace::InTray);
    }
}

TEST(TrayHider, LeftDragOverTheShownWindowOnlyRunsPendingEvents) {
    FakeWindowUi ui;
    TrayHider tray{ui};
    tray.onBackgroundMouseMove(MouseButtons::Left);
    EXPECT_EQ(ui.calls, (Calls{"pending events"}));
}

TEST(TrayHider, CloseAsksForTheIconToGoShownOrNot) {
    FakeWindowUi ui;
    TrayHider tray{ui};
    tray.onClose();
    EXPECT_EQ(ui.calls, (Calls{"tray icon delete"}));
}

}  // namespace
}  // namespace harumo::testing
