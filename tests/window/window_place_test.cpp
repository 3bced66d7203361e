#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/window/window_fixture.h"

namespace harumo::testing {
namespace {

using WindowPlaceTest = WindowFixture;

std::optional<WindowPosition> storedPosition(const std::filesystem::path& path) {
    SlotFile file{path};
    SlotBoard board;
    EXPECT_TRUE(file.loadSlots(board).ok());
    return file.windowPosition();
}

TEST_F(WindowPlaceTest, OpensWhereItWasUnlessNoScreenShowsThatPlace) {
    const struct {
        const char* file;
        std::optional<WindowPosition> moved;
    } cases[] = {
        {"[DATA]\r\nK0=Cx\r\n[WINDOW]\r\nLeft=300\r\nTop=200\r\n", WindowPosition{300, 200}},
        {"[WINDOW]\r\nLeft=-130\r\nTop=0\r\n", WindowPosition{-130, 0}},  // title still showing
        {"[WINDOW]\r\nLeft=2500\r\nTop=200\r\n", std::nullopt},           // a monitor that has gone
        {"[WINDOW]\r\nLeft=300\r\nTop=1075\r\n", std::nullopt},  // title bar below the screen
        {"[DATA]\r\nK0=Cx\r\n", std::nullopt},                   // never kept: the default
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ui.position.reset();
        startWith(c.file);
        EXPECT_EQ(ui.position, c.moved);
    }
}

TEST_F(WindowPlaceTest, EverySaveKeepsWhereTheWindowIsNow) {
    startWith("[DATA]\r\nK0=Cx\r\n");
    ui.position = WindowPosition{40, 60};
    window->onLockClick(0);
    runBackgroundSave();
    EXPECT_EQ(storedPosition(iniPath()), (WindowPosition{40, 60}));

    ui.position = WindowPosition{-900, 15};  // moved onto a monitor left of the first
    window->onWindowMoved();
    EXPECT_FALSE(ui.saveTimers.empty()) << "a move asked for no save";
    runBackgroundSave();
    EXPECT_EQ(storedPosition(iniPath()), (WindowPosition{-900, 15}));

    ui.position = WindowPosition{7, 8};
    EXPECT_EQ(window->onCloseRequest(CloseOrigin::User), AfterClose::Quit);
    EXPECT_EQ(storedPosition(iniPath()), (WindowPosition{7, 8}));
    EXPECT_EQ(reload().text(0), "x");
}

TEST_F(WindowPlaceTest, WhereTheDesktopDoesNotTellThePositionTheFileKeepsItsOwn) {
    startWith("[WINDOW]\r\nLeft=300\r\nTop=200\r\n");
    ui.position.reset();
    EXPECT_EQ(window->onCloseRequest(CloseOrigin::User), AfterClose::Quit);
    EXPECT_EQ(storedPosition(iniPath()), (WindowPosition{300, 200}));
}

}  // namespace
}  // namespace harumo::testing
