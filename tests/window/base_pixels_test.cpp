#include "window/base_pixels.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace harumo {
namespace {

// A 100 % monitor of 1920 x 1080 with a task bar of 40 at its foot, and a 150 % one of
// 2880 x 1620 to its right (the usual 1920 x 1080 of a laptop at 150 %).
const Monitor PRIMARY{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 96};
const Monitor RIGHT_150{{1920, 0, 2880, 1620}, {1920, 0, 2880, 1560}, 144};

// Within the pixel that a scale of 1.5 cannot keep.
TEST(BasePixelsTest, APlaceOnEitherMonitorComesBackWhereItWas) {
    const BasePixels pixels{{PRIMARY, RIGHT_150}};
    const WindowPosition places[] = {
        {100, 200}, {1900, 1000}, {1920, 0}, {3000, 900}, {4700, 1500}, {-5, 10}, {2500, -3},
    };
    for (const WindowPosition place : places) {
        const WindowPosition back = pixels.toDevice(pixels.toBase(place));
        EXPECT_LE(std::abs(back.left - place.left), 1) << place.left << "," << place.top;
        EXPECT_LE(std::abs(back.top - place.top), 1) << place.left << "," << place.top;
    }
}

TEST(BasePixelsTest, EachPointIsConvertedWithTheDpiOfItsOwnMonitor) {
    const BasePixels pixels{{PRIMARY, RIGHT_150}};
    EXPECT_EQ(pixels.toBase({100, 200}), (WindowPosition{100, 200}));
    // 600 device pixels into the 150 % monitor are 400 pixels at 96 dpi.
    EXPECT_EQ(pixels.toBase({2520, 600}), (WindowPosition{2320, 400}));
    EXPECT_EQ(pixels.toDevice({2320, 400}), (WindowPosition{2520, 600}));
    EXPECT_EQ(pixels.lengthToBase(275, {2520, 600}), 183);
    EXPECT_EQ(pixels.lengthToBase(183, {100, 200}), 183);
    const std::vector<ScreenRect> areas = pixels.workAreas();
    ASSERT_EQ(areas.size(), 2u);
    EXPECT_EQ((std::vector<int>{areas[1].left, areas[1].top, areas[1].width, areas[1].height}),
              (std::vector<int>{1920, 0, 1920, 1040}));
}

// The same DPI on every monitor: the whole desktop scales as one, as positions were always kept.
TEST(BasePixelsTest, MonitorsOfOneDpiScaleTheDesktopAsOne) {
    const Monitor left{{0, 0, 2880, 1620}, {0, 0, 2880, 1560}, 144};
    const Monitor right{{2880, 0, 2880, 1620}, {2880, 0, 2880, 1560}, 144};
    const BasePixels pixels{{left, right}};
    EXPECT_EQ(pixels.toBase({3000, 300}), (WindowPosition{2000, 200}));
    EXPECT_EQ(pixels.toDevice({2000, 200}), (WindowPosition{3000, 300}));
    EXPECT_EQ(pixels.workAreas()[1].left, 1920);
}

// Without a monitor (a system that lists none), a place is taken as it is.
TEST(BasePixelsTest, NoMonitorLeavesAPlaceAsItIs) {
    const BasePixels pixels{{}};
    EXPECT_EQ(pixels.toBase({-32, 77}), (WindowPosition{-32, 77}));
    EXPECT_EQ(pixels.toDevice({-32, 77}), (WindowPosition{-32, 77}));
    EXPECT_TRUE(pixels.workAreas().empty());
}

}  // namespace
}  // namespace harumo
