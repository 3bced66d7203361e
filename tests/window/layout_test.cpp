/*
 * Checks the window's places after toPixels has turned them into pixels: the client area, the
 * rows, the buttons within a row, and the thin button and scratch box around them. Neighbours are
 * compared through their right and bottom edges, so a change to one place shows up as a gap or an
 * overlap beside it.
 */
#include <gtest/gtest.h>

#include <string>

#include "window/layout.h"

namespace harumo {
namespace {

// The edge is the first pixel past the place: left 0 and width 183 give 183. Two places that share
// one pixel line therefore meet at right - 1.
int right(Place p) {
    return p.left + p.width;
}
int bottom(Place p) {
    return p.top + p.height;
}

// A place inside a row, in the window's pixels.
Place inWindow(SlotIndex n, Place inRow) {
    // Row and button are converted apart and then added, so a button keeps the same offset and
    // size in whichever row it stands.
    const Place frame = toPixels(frame1Place(n));
    const Place button = toPixels(inRow);
    return Place{frame.left + button.left, frame.top + button.top, button.width, button.height};
}

const Place CLIENT = toPixels(CLIENT_AREA);

TEST(Layout, ClientAreaIsTheNarrowWindowOfTheDesign) {
    EXPECT_EQ(CLIENT, (Place{0, 0, 183, 386}));
}

TEST(Layout, RowsFollowEachOtherEvenlySharingOneLine) {
    // Stops one row early, because the body also asks for row n + 1.
    for (SlotIndex n = 0; n + 1 < SLOT_COUNT; ++n) {
        SCOPED_TRACE(n);
        const Place row = toPixels(frame1Place(n));
        const Place next = toPixels(frame1Place(n + 1));
        EXPECT_EQ(next.top, bottom(row) - 1);
        EXPECT_EQ(next.left, row.left);
        EXPECT_EQ(next.height, row.height);
    }
}

TEST(Layout, EachRowsButtonsStandLeftToRightWithoutGapOrCover) {
    for (SlotIndex n : {0, 7, SLOT_COUNT - 1}) {
        SCOPED_TRACE(n);
        const Place lock = inWindow(n, COMC_PLACE);
        const Place copy = inWindow(n, COMMAND1_PLACE);
        const Place paste = inWindow(n, COMP_PLACE);
        // Neighbours share at most their touching pixel line, so no button hides another.
        EXPECT_EQ(copy.left, right(lock) - 1);
        EXPECT_EQ(paste.left, right(copy) - 1);
        for (const Place& button : {lock, copy, paste}) {
            EXPECT_EQ(button.top, lock.top);
            EXPECT_EQ(button.height, lock.height);
            EXPECT_GE(button.width, button.height);  // square or wider: room for a letter
        }
    }
}

TEST(Layout, EverythingFitsTheClientAreaButTheLastTwoPixelsOfThePasteButtonsAndScratchBox) {
    const Place thin = toPixels(COMMAND2_PLACE);
    const Place scratch = toPixels(TEXT2_PLACE);
    const Place firstLock = inWindow(0, COMC_PLACE);
    const Place lastRow = toPixels(frame1Place(SLOT_COUNT - 1));
    EXPECT_EQ(thin.left, 0);
    EXPECT_EQ(thin.top, 0);
    EXPECT_EQ(firstLock.top, 0);
    EXPECT_EQ(firstLock.left, right(thin) - 1);  // the rows cover only the thin button's edge
    EXPECT_EQ(bottom(thin), scratch.top);
    EXPECT_EQ(bottom(lastRow), scratch.top);
    EXPECT_EQ(scratch.left, 0);
    EXPECT_EQ(bottom(scratch), CLIENT.height);
    // With a client width of 183 this edge is at 185, and the paste buttons below end at the same
    // pixel.
    EXPECT_EQ(right(scratch), CLIENT.width + 2);
    for (SlotIndex n = 0; n < SLOT_COUNT; ++n) {
        SCOPED_TRACE(n);
        EXPECT_LE(right(inWindow(n, COMMAND1_PLACE)), CLIENT.width);
        EXPECT_EQ(right(inWindow(n, COMP_PLACE)), CLIENT.width + 2);
    }
}

}  // namespace
}  // namespace harumo
