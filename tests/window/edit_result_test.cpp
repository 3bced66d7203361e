#include "window/edit_result.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace harumo {
namespace {

TEST(EditResult, TakesOneLineBreakThroughoutTheOneTheSlotUsedMost) {
    struct Case {
        const char* name;
        std::string original;
        std::string edited;
        PlatformBreak platform;
        std::optional<std::string> result;
    };
    const Case cases[] = {
        {"unchanged", "a\r\nb", "a\nb", PlatformBreak::Lf, std::nullopt},
        {"unchanged with mixed breaks", "a\r\nb\nc\rd", "a\nb\nc\nd", PlatformBreak::Lf,
         std::nullopt},
        {"unchanged, editor's CR LF", "a\nb", "a\r\nb", PlatformBreak::CrLf, std::nullopt},
        {"CR LF kept", "a\r\nb", "a\nb\nc", PlatformBreak::Lf, "a\r\nb\r\nc"},
        {"the most used wins", "1\n2\n3\r\n4", "x\ny\r\nz", PlatformBreak::CrLf, "x\ny\nz"},
        {"lone CR", "a\rb", "a\nb!", PlatformBreak::Lf, "a\rb!"},
        {"a tie goes to CR LF", "a\r\nb\nc", "a\nb\nc!", PlatformBreak::Lf, "a\r\nb\r\nc!"},
        {"none: Linux's own", "one line", "two\nlines", PlatformBreak::Lf, "two\nlines"},
        {"none: Windows' own", "one line", "two\r\nlines", PlatformBreak::CrLf, "two\r\nlines"},
        {"empty slot", "", "new\n", PlatformBreak::CrLf, "new\r\n"},
        {"emptied", "gone\r\n", "", PlatformBreak::Lf, ""},
        {"a break added at the end", "a", "a\n", PlatformBreak::Lf, "a\n"},
        {"a break taken away", "a\nb", "ab", PlatformBreak::Lf, "ab"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(editResult(c.original, c.edited, c.platform), c.result) << c.name;
    }
}

}  // namespace
}  // namespace harumo
