#include <gtest/gtest.h>

#include <string>

#include "store/slot_board.h"

namespace harumo {
namespace {

struct LabelCase {
    const char* name;
    std::string text;
    std::string label;
};

TEST(SlotLabelTest, ShowsLineBreaksAsDotsAndKeepsFifteenUtf16Units) {
    const LabelCase cases[] = {
        {"empty", "", ""},
        {"short text whole", "hello", "hello"},
        {"crlf shown as dots", "ab\r\ncd", "ab ... cd"},
        {"twenty plain characters cut to fifteen", "abcdefghijklmnopqrst", "abcdefghijklmno"},
        {"cut inside the dots", "abcdefghijklm\r\nzz", "abcdefghijklm ."},
        {"fifteen exactly with a break", "line1\r\nline2", "line1 ... line2"},
        {"lone lf shown as dots", "ab\ncd", "ab ... cd"},
        {"lone cr shown as dots", "ab\rcd", "ab ... cd"},
        {"cr before crlf is two breaks", "a\r\r\nb", "a ...  ... b"},
        {"lf cr is two breaks", "a\n\rb", "a ...  ... b"},
        {"japanese counts one unit each",
         "\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86\xE3\x81\x88\xE3\x81\x8A"
         "\xE3\x81\x8B\xE3\x81\x8D\xE3\x81\x8F\xE3\x81\x91\xE3\x81\x93"
         "\xE3\x81\x95\xE3\x81\x97\xE3\x81\x99\xE3\x81\x9B\xE3\x81\x9D"
         "\xE3\x81\x9F",
         "\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86\xE3\x81\x88\xE3\x81\x8A"
         "\xE3\x81\x8B\xE3\x81\x8D\xE3\x81\x8F\xE3\x81\x91\xE3\x81\x93"
         "\xE3\x81\x95\xE3\x81\x97\xE3\x81\x99\xE3\x81\x9B\xE3\x81\x9D"},
        {"surrogate pair counts two", "abcdefghijklm\xF0\x9F\x98\x80z",
         "abcdefghijklm\xF0\x9F\x98\x80"},
        {"surrogate pair never split", "abcdefghijklmn\xF0\x9F\x98\x80", "abcdefghijklmn"},
        {"invalid byte shown as one replacement",
         "a\xFF"
         "b",
         "a\xEF\xBF\xBD"
         "b"},
    };
    for (const LabelCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(slotLabel(c.text), c.label);
    }
}

TEST(SlotLabelTest, LongTextGivesTheLabelOfItsStart) {
    std::string text(10 * 1024 * 1024, 'x');
    text.replace(0, 6, "ab\r\ncd");
    EXPECT_EQ(slotLabel(text), "ab ... cdxxxxxx");
}

}  // namespace
}  // namespace harumo
