#include <gtest/gtest.h>

#include "window/layout.h"

namespace harumo {
namespace {

TEST(Layout, PixelsAtNinetySixDotsPerInch) {
    struct Row {
        const char* control;
        Place twips;
        Place pixels;
    };
    const Row rows[] = {
        {"client area", CLIENT_AREA, {0, 0, 183, 386}},
        {"Command2", COMMAND2_PLACE, {0, 0, 9, 321}},
        {"Frame1 row 0", frame1Place(0), {8, 0, 337, 17}},
        {"Frame1 row 19", frame1Place(19), {8, 304, 337, 17}},
        {"ComC", COMC_PLACE, {0, 0, 17, 17}},
        {"Command1", COMMAND1_PLACE, {16, 0, 145, 17}},
        {"ComP", COMP_PLACE, {160, 0, 17, 17}},
        {"Text1", TEXT1_PLACE, {288, 0, 41, 18}},
        {"Text2", TEXT2_PLACE, {0, 321, 185, 65}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.control);
        EXPECT_EQ(toPixels(row.twips), row.pixels);
    }
}

TEST(Layout, RowsEndWhereTheScratchBoxBeginsAndItEndsAtTheBottom) {
    const Place last = frame1Place(SLOT_COUNT - 1);
    EXPECT_EQ(last.top + last.height, TEXT2_PLACE.top);
    EXPECT_EQ(TEXT2_PLACE.top + TEXT2_PLACE.height, CLIENT_AREA.height);
}

}  // namespace
}  // namespace harumo
