#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "window/window_position.h"

namespace harumo {
namespace {

constexpr int WIDTH = 189;  // the window with its frame

TEST(WindowPosition, KeptWhereSomeScreenStillShowsTheTitleBar) {
    // Two monitors side by side, the right one higher and smaller; one above the left one with
    // negative coordinates, as a virtual screen has them.
    const std::vector<ScreenRect> screens{
        {0, 0, 1920, 1040}, {1920, -200, 1280, 1024}, {0, -1080, 1920, 1080}};
    struct Case {
        const char* what;
        WindowPosition kept;
        bool reachable;
    };
    const Case cases[] = {
        {"well inside the first screen", {100, 100}, true},
        {"at the very top-left corner", {0, 0}, true},
        {"on the screen above, negative top", {300, -900}, true},
        {"on the right screen above the first's top", {2000, -150}, true},
        {"hanging off the left edge, title still showing", {-WIDTH + 48, 300}, true},
        {"hanging off the left edge, too little title", {-WIDTH + 47, 300}, false},
        {"title band cut by the bottom edge", {500, 1040 - 15}, false},
        {"title band just on at the bottom", {500, 1040 - 16}, true},
        {"beyond the right screen", {3200, 100}, false},
        {"below the right screen, beside the first", {2500, 900}, false},
        {"far away, where a removed monitor was", {-5000, 200}, false},
        {"across the gap into the right screen's top", {1800, -190}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<WindowPosition> placed = reachablePosition(c.kept, WIDTH, screens);
        EXPECT_EQ(placed.has_value(), c.reachable);
        if (placed) {
            EXPECT_EQ(*placed, c.kept);
        }
    }
}

TEST(WindowPosition, NothingKeptOrNoScreenGivesTheDefaultPlacement) {
    const std::vector<ScreenRect> one{{0, 0, 800, 600}};
    EXPECT_EQ(reachablePosition(std::nullopt, WIDTH, one), std::nullopt);
    EXPECT_EQ(reachablePosition(WindowPosition{10, 10}, WIDTH, {}), std::nullopt);
}

TEST(WindowPosition, ANoteStandsBesideTheWindowOnTheSideWithRoomAndOnTheScreen) {
    const ScreenRect screen{0, 0, 1000, 700};
    constexpr int NOTE_WIDTH = 300;
    constexpr int NOTE_HEIGHT = 150;
    struct Case {
        const char* what;
        ScreenRect window;
        WindowPosition expected;
    };
    const Case cases[] = {
        {"room on the right", {100, 50, 189, 420}, {289, 50}},
        {"just room on the right", {511, 50, 189, 420}, {700, 50}},
        {"no room on the right: left of it", {700, 50, 189, 420}, {400, 50}},
        {"no room on either side: kept on the screen", {100, 50, 850, 420}, {0, 50}},
        {"low on the screen: lifted to show whole", {100, 650, 189, 420}, {289, 550}},
        {"above the screen's top: brought down", {100, -40, 189, 420}, {289, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(besideWindow(c.window, NOTE_WIDTH, NOTE_HEIGHT, screen), c.expected) << c.what;
    }
    // A screen with its corner left of and above the primary one, as a virtual screen has it.
    EXPECT_EQ(
        besideWindow({-600, -300, 189, 420}, NOTE_WIDTH, NOTE_HEIGHT, {-1280, -400, 1280, 1024}),
        (WindowPosition{-411, -300}));
}

TEST(WindowPosition, ADialogOverTheScreensEdgeComesBackWhole) {
    const ScreenRect screen{0, 0, 1280, 800};
    EXPECT_EQ(keptOnScreen({-112, 109}, 417, 300, screen), (WindowPosition{0, 109}));
    EXPECT_EQ(keptOnScreen({1000, 700}, 417, 300, screen), (WindowPosition{863, 500}));
    EXPECT_EQ(keptOnScreen({300, 200}, 417, 300, screen), (WindowPosition{300, 200}));
    EXPECT_EQ(keptOnScreen({-50, -50}, 1400, 900, screen), (WindowPosition{0, 0}));  // too large
}

TEST(WindowPosition, AWindowPlacedBeforeItShowsIsCentredWithItsCornerOnTheScreen) {
    EXPECT_EQ(centredOn({0, 0, 1280, 800}, 185, 407), (WindowPosition{547, 196}));
    EXPECT_EQ(centredOn({-1280, 40, 1280, 984}, 185, 407), (WindowPosition{-733, 328}));
    EXPECT_EQ(centredOn({0, 0, 160, 300}, 185, 407), (WindowPosition{0, 0}));  // too large
}

}  // namespace
}  // namespace harumo
