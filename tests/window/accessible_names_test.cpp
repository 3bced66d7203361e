#include <gtest/gtest.h>

#include "store/fill_in.h"
#include "window/accessible_names.h"

namespace harumo {
namespace {

const NamePhrases PHRASES{"Slot %1",
                          "Slot %1: %2 — copy",
                          "Slot %1: empty — copy",
                          "Into slot %1",
                          "Slot %1 lock: grey",
                          "Slot %1 lock: red",
                          "Slot %1 lock: green"};

TEST(AccessibleNamesTest, SayWhatEachButtonDoesToWhichSlotAsTheUserCounts) {
    EXPECT_EQ(
        rowNames(2, "Hello, world", LockState::LockedRed, PHRASES),
        (RowNames{"Slot 3", "Slot 3 lock: red", "Slot 3: Hello, world — copy", "Into slot 3"}));
    EXPECT_EQ(rowNames(19, "", LockState::Unlocked, PHRASES).copy, "Slot 20: empty — copy");
    EXPECT_EQ(rowNames(0, "x", LockState::LockedGreen, PHRASES).lock, "Slot 1 lock: green");
}

TEST(FillInTest, PutsValuesByNumberSoATranslationMayReorderThem) {
    EXPECT_EQ(fillIn("%2 / %1", {"a", "b"}), "b / a");
    // A caption's own "%1" is text, not a place to fill.
    EXPECT_EQ(fillIn("%1: %2", {"1", "100%1"}), "1: 100%1");
    EXPECT_EQ(fillIn("50% of %3", {"a"}), "50% of ");
}

}  // namespace
}  // namespace harumo
