#include <gtest/gtest.h>

#include <string>

#include "window/caption_fit.h"

namespace harumo {
namespace {

// Every character is 2 wide, the ellipsis 3: a cut must leave room for it.
int measure(std::string_view text) {
    const std::string_view ellipsis = "\xE2\x80\xA6";
    int width = 0;
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
        if (text.substr(pos, ellipsis.size()) == ellipsis) {
            width += 3;
            pos += ellipsis.size() - 1;
        } else if ((static_cast<unsigned char>(text[pos]) & 0xC0) != 0x80) {
            width += 2;
        }
    }
    return width;
}

struct FitCase {
    const char* name;
    std::string caption;
    int room;
    std::string shown;
};

TEST(CaptionFitTest, WholeWhenItFitsElseCutWithAnEllipsisAndCentredEitherWay) {
    const std::string e = "\xE2\x80\xA6";
    const FitCase cases[] = {
        {"empty", "", 0, ""},
        {"fits exactly", "abcde", 10, "abcde"},
        {"one too many", "abcdef", 10, "abc" + e},
        {"the cut drops spaces before the ellipsis", "ab   cdef", 13, "ab" + e},
        {"japanese never split", "\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86", 5, "\xE3\x81\x82" + e},
        {"no room even for one character", "abc", 4, e},
        {"leading spaces are kept before a cut", "  abcdef", 13, "  abc" + e},
        {"only spaces fit: the ellipsis alone", "    abcdef", 11, e},
        {"the longest that fits of a long caption", "abcdefghijklmno", 23, "abcdefghij" + e},
    };
    for (const FitCase& c : cases) {
        EXPECT_EQ(fitCaption(c.caption, c.room, measure),
                  (ShownCaption{c.shown, CaptionAlign::Center}))
            << c.name;
    }
}

}  // namespace
}  // namespace harumo
