#include <gtest/gtest.h>

#include "window/button_tips.h"

namespace harumo {
namespace {

const TipPhrases PHRASES{"takes the clipboard", "locked", "click: copy"};

TEST(ButtonTips, PSaysWhatItDoesOrThatTheSlotIsLocked) {
    EXPECT_EQ(pasteTip(true, PHRASES), "takes the clipboard");
    EXPECT_EQ(pasteTip(false, PHRASES), "locked");
}

TEST(ButtonTips, TheCopyButtonSaysWhatAClickDoesBeforeThePreview) {
    EXPECT_EQ(copyTip("first line\nsecond", PHRASES), "click: copy\nfirst line\nsecond");
}

}  // namespace
}  // namespace harumo
