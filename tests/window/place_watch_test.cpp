#include "window/place_watch.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/window/window_fixture.h"

namespace harumo::testing {
namespace {

using Place = std::optional<WindowPosition>;

TEST(PlaceWatchTest, OnlyAPlaceOtherThanTheKnownOneIsAMove) {
    const struct {
        const char* name;
        Place placedAt;
        std::vector<Place> reports;
        std::vector<bool> moves;
    } cases[] = {
        {"where it was put is no move", WindowPosition{10, 20}, {WindowPosition{10, 20}}, {false}},
        {"a drag reported step by step",
         WindowPosition{10, 20},
         {WindowPosition{11, 20}, WindowPosition{30, 25}, WindowPosition{30, 25}},
         {true, true, false}},
        {"the desktop's own first place is where it starts",
         std::nullopt,
         {WindowPosition{200, 100}, WindowPosition{200, 100}, WindowPosition{0, 0}},
         {false, false, true}},
        {"a desktop that says nothing moves nothing",
         WindowPosition{10, 20},
         {std::nullopt, WindowPosition{10, 20}},
         {false, false}},
    };
    for (const auto& each : cases) {
        PlaceWatch watch;
        watch.placedAt(each.placedAt);
        std::vector<bool> moves;
        for (const Place& report : each.reports) {
            moves.push_back(watch.movedTo(report));
        }
        EXPECT_EQ(moves, each.moves) << each.name;
    }
}

using PlaceSaveTest = WindowFixture;

// Whichever toolkit reports the place, and however often, only a real move costs a save.
TEST_F(PlaceSaveTest, AMoveIsSavedAsSoonAsAChangeAndAReportOfTheSamePlaceIsNot) {
    startWith("[WINDOW]\r\nLeft=300\r\nTop=200\r\n");
    ASSERT_EQ(ui.position, (WindowPosition{300, 200}));
    window->onWindowMoved();
    EXPECT_TRUE(ui.saveTimers.empty()) << "the place it was put at asked for a save";
    ui.position = WindowPosition{320, 210};
    window->onWindowMoved();
    window->onWindowMoved();
    EXPECT_EQ(ui.saveTimers, std::vector<std::chrono::milliseconds>{SaveScheduler::SAVE_DELAY});
    runBackgroundSave();
    SlotFile saved{iniPath()};
    SlotBoard ignored;
    ASSERT_TRUE(saved.loadSlots(ignored).ok());
    EXPECT_EQ(saved.windowPosition(), (WindowPosition{320, 210}));
}

}  // namespace
}  // namespace harumo::testing
