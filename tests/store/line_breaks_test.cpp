#include <gtest/gtest.h>

#include <string>

#include "store/slot_file.h"

namespace harumo {
namespace {

struct BreakCase {
    const char* name;
    std::string text;
    std::string stored;
};

TEST(LineBreaksTest, EveryLineBreakIsStoredAsAMarkAndComesBack) {
    const BreakCase cases[] = {
        {"no break", "plain", "plain"},
        {"crlf", "abc\r\ndef", "abc@[CRLF]def"},
        {"lone lf", "abc\ndef", "abc@[LF]def"},
        {"lone cr", "abc\rdef", "abc@[CR]def"},
        {"cr then crlf", "\r\r\n", "@[CR]@[CRLF]"},
        {"lf then cr", "\n\r", "@[LF]@[CR]"},
        {"breaks at both ends", "\r\nx\n", "@[CRLF]x@[LF]"},
        {"a line that would become a key", "x\nK1=Rpwned", "x@[LF]K1=Rpwned"},
        {"at signs and brackets around a break", "@[\n]", "@[@[LF]]"},
        {"cr then text that spells LF]", "\rLF]", "@[CR]LF]"},
    };
    for (const BreakCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(encodeLineBreaks(c.text), c.stored);
        EXPECT_EQ(decodeLineBreaks(c.stored), c.text);
    }
}

TEST(LineBreaksTest, MarksTypedIntoATextComeBackAsBreaks) {
    EXPECT_EQ(decodeLineBreaks("a@[CRLF]b@[LF]c@[CR]d"), "a\r\nb\nc\rd");
    EXPECT_EQ(decodeLineBreaks("@[crlf] @[CRLF @ @[] @[LF"), "@[crlf] @[CRLF @ @[] @[LF")
        << "only exact upper-case marks are breaks";
    EXPECT_EQ(decodeLineBreaks("@@[CRLF]]"), "@\r\n]");
}

}  // namespace
}  // namespace harumo
