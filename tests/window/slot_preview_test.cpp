#include <gtest/gtest.h>

#include <string>

#include "window/slot_preview.h"

namespace harumo {
namespace {

const PreviewPhrases PHRASES{"(empty)", "[locked]", "(%1 more)", "(%1 or more)", "(goes on)"};

std::string lines(int count, const std::string& prefix = "line") {
    std::string text;
    for (int i = 1; i <= count; ++i) {
        text += prefix + std::to_string(i) + "\r\n";
    }
    return text;
}

std::string twelveShown() {
    std::string shown;
    for (int i = 1; i <= 12; ++i) {
        shown += "line" + std::to_string(i) + (i < 12 ? "\n" : "");
    }
    return shown;
}

struct PreviewCase {
    const char* name;
    std::string text;
    LockState state;
    std::string preview;
};

TEST(SlotPreviewTest, ShowsTheFirstLinesCutAndSaysWhatIsLeftOut) {
    const std::string ellipsis = "\xE2\x80\xA6";
    const PreviewCase cases[] = {
        {"empty", "", LockState::Unlocked, "(empty)"},
        {"locked and empty", "", LockState::LockedRed, "[locked]\n(empty)"},
        {"locked says so first", "abc", LockState::LockedGreen, "[locked]\nabc"},
        {"line breaks of every kind", "a\r\nb\nc\rd", LockState::Unlocked, "a\nb\nc\nd"},
        {"a final break adds no line", "a\r\n", LockState::Unlocked, "a"},
        {"tabs to the next stop of four", "a\tbc\td", LockState::Unlocked, "a   bc  d"},
        {"control characters as spaces", std::string{"a\0b\x1b", 4}, LockState::Unlocked, "a b "},
        {"eighty characters whole", std::string(80, 'x'), LockState::Unlocked,
         std::string(80, 'x')},
        {"eighty-one cut to eighty with the ellipsis", std::string(81, 'x') + "\nnext",
         LockState::Unlocked, std::string(79, 'x') + ellipsis + "\nnext"},
        {"a tab past the cut", std::string(78, 'x') + "\tz", LockState::Unlocked,
         std::string(78, 'x') + ellipsis},
        {"japanese counts a unit a character",
         [] {
             std::string s;
             for (int i = 0; i < 81; ++i)
                 s += "\xE3\x81\x82";
             return s;
         }(),
         LockState::Unlocked,
         [&] {
             std::string s;
             for (int i = 0; i < 79; ++i)
                 s += "\xE3\x81\x82";
             return s + ellipsis;
         }()},
        {"invalid bytes shown as replacement", "a\xFF", LockState::Unlocked, "a\xEF\xBF\xBD"},
        {"twelve lines whole", lines(12), LockState::Unlocked, twelveShown()},
        {"thirteen lines say one more", lines(13), LockState::Unlocked,
         twelveShown() + "\n(1 more)"},
        {"empty lines count", lines(12) + "\r\n\r\nlast", LockState::Unlocked,
         twelveShown() + "\n(3 more)"},
    };
    for (const PreviewCase& c : cases) {
        EXPECT_EQ(slotPreview(c.text, c.state, PHRASES), c.preview) << c.name;
    }
}

// A preview is built on every repaint and every tooltip: its cost must not follow the text's.
TEST(SlotPreviewTest, CountsLeftOutLinesOnlyUpToItsBound) {
    const std::string manyLines = lines(12) + std::string(PREVIEW_COUNT_BYTES + 10, '\n');
    EXPECT_EQ(slotPreview(manyLines, LockState::Unlocked, PHRASES),
              twelveShown() + "\n(" + std::to_string(PREVIEW_COUNT_BYTES + 1) + " or more)");
    // At the bound exactly, the count is complete.
    const std::string counted = lines(12) + std::string(PREVIEW_COUNT_BYTES - 1, '\n') + "z";
    EXPECT_EQ(slotPreview(counted, LockState::Unlocked, PHRASES),
              twelveShown() + "\n(" + std::to_string(PREVIEW_COUNT_BYTES) + " more)");

    // One endless line: where it ends and what follows is not looked for beyond the bound.
    const std::string endless = "start" + std::string(PREVIEW_COUNT_BYTES * 4, 'y') + "\nnext";
    const std::string preview = slotPreview(endless, LockState::Unlocked, PHRASES);
    EXPECT_EQ(preview.substr(preview.rfind('\n') + 1), "(goes on)");
    EXPECT_EQ(preview.find("next"), std::string::npos);

    // Within the bound the same line is skipped and the next line shown.
    const std::string longLine = "start" + std::string(1000, 'y') + "\nnext";
    EXPECT_EQ(slotPreview(longLine, LockState::Unlocked, PHRASES).substr(79 + 3 + 1), "next");
}

}  // namespace
}  // namespace harumo
