#include <gtest/gtest.h>

#include <cmath>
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

// Wide letters, narrow letters and spaces in an uneven mix, as a caption mixing scripts has.
int unevenWidth(std::string_view text) {
    int width = 0;
    for (const char c : text) {
        width += c == 'W'                                         ? 9
                 : c == ' '                                       ? 1
                 : (static_cast<unsigned char>(c) & 0xC0) == 0x80 ? 0
                                                                  : 3;
    }
    return width;
}

// The longest beginning whose cut, with the ellipsis, fits: tried one length after another.
std::string longestThatFits(const std::string& caption, int room) {
    const std::string e = "\xE2\x80\xA6";
    if (unevenWidth(caption) <= room) {
        return caption;
    }
    std::string best = e;
    for (std::size_t count = 1; count < caption.size(); ++count) {
        std::string part = caption.substr(0, count);
        while (!part.empty() && part.back() == ' ') {
            part.pop_back();
        }
        if (!part.empty() && unevenWidth(part + e) <= room) {
            best = part + e;
        }
    }
    return best;
}

TEST(CaptionFitTest, FindsTheLongestCutThatFitsInFewMeasuresAtEveryRoom) {
    const std::string uneven = "WWab  cdWWWefg hWijklmnWWWWopq rstuvWwxyz WW";
    const std::string even(200, 'a');
    for (int room = 0; room <= unevenWidth(uneven) + 1; ++room) {
        int measures = 0;
        const auto counted = [&measures](std::string_view text) {
            ++measures;
            return unevenWidth(text);
        };
        EXPECT_EQ(fitCaption(uneven, room, counted).text, longestThatFits(uneven, room))
            << "room " << room;
        // Halving alone takes one measure for each halving of the caption's length.
        EXPECT_LE(measures, 2 + 3 * static_cast<int>(std::ceil(std::log2(uneven.size()))))
            << "room " << room;
    }
    for (const int room : {10, 101, 398, 599}) {
        int measures = 0;
        const auto counted = [&measures](std::string_view text) {
            ++measures;
            return unevenWidth(text);
        };
        EXPECT_EQ(fitCaption(even, room, counted).text, longestThatFits(even, room));
        EXPECT_LE(measures, 4) << "an even caption is cut after two guesses, room " << room;
    }
}

}  // namespace
}  // namespace harumo
