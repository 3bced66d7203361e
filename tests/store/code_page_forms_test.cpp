#include "store/code_page_forms.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

namespace harumo {
namespace {

// A small code page of the kind: ASCII as it is; katakana HA in two bytes led by 0x83; an accented
// letter that only the default character stands for; the yen sign, which a best fit turns into a
// backslash; U+FFFD, which has no form either.
struct SmallCodePage {
    std::u16string units;
    std::string ansi;
    std::u16string back;
    std::array<bool, 256> leads{};

    SmallCodePage() {
        for (char16_t ascii = 0; ascii < 0x80; ++ascii) {
            units += ascii;
            ansi += static_cast<char>(ascii);
            back += ascii;
        }
        units += u"\u00E9\u30CF\u00A5\uFFFD";
        ansi += "?\x83\x6E\\?";
        back += u"?\u30CF\\?";
        leads[0x83] = true;
    }
    std::optional<CodePageForms> learnt() const {
        return CodePageForms::learn(units, ansi, back, leads);
    }
};

TEST(CodePageFormsTest, WritesATextOnlyWhenEveryCharacterComesBackAsItself) {
    const std::optional<CodePageForms> forms = SmallCodePage{}.learnt();
    ASSERT_TRUE(forms.has_value());
    const std::string ha = "\xE3\x83\x8F";
    const std::string longAscii = "a line of ASCII, longer than a step of eight bytes";
    struct Case {
        const char* name;
        std::string utf8;
        std::optional<std::string> ansi;
    };
    const Case cases[] = {
        {"ASCII and katakana", "a" + ha + "b",
         "a\x83\x6E"
         "b"},
        {"empty", "", ""},
        {"katakana after a long ASCII run", longAscii + ha + longAscii,
         longAscii + "\x83\x6E" + longAscii},
        {"only the default character stands for it", "caf\xC3\xA9", std::nullopt},
        {"a best fit", "\xC2\xA5", std::nullopt},
        {"beyond the basic plane", "\xF0\x9F\x98\x80", std::nullopt},
        {"U+FFFD itself", "\xEF\xBF\xBD", std::nullopt},
        {"an overlong slash of two bytes", "\xC0\xAF", std::nullopt},
        {"an overlong slash of three bytes", "\xE0\x80\xAF", std::nullopt},
        {"a surrogate spelt in UTF-8", "\xED\xA0\x80", std::nullopt},
        {"a character cut at the end", longAscii + "\xE3\x83", std::nullopt},
        {"a lone continuation byte", "a\x8F", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out = "before ";
        const bool exact = forms->append(c.utf8, out);
        EXPECT_EQ(exact, c.ansi.has_value());
        EXPECT_EQ(out, "before " + c.ansi.value_or(""));
    }
}

TEST(CodePageFormsTest, LearnsNothingFromConversionsThatDoNotPairUp) {
    struct Case {
        const char* name;
        void (*spoil)(SmallCodePage&);
    };
    const Case cases[] = {
        {"a unit missing from the way back", [](SmallCodePage& p) { p.back.pop_back(); }},
        {"a byte too many", [](SmallCodePage& p) { p.ansi += "x"; }},
        {"a byte too few", [](SmallCodePage& p) { p.ansi.pop_back(); }},
        {"a lead byte at the very end", [](SmallCodePage& p) { p.ansi.back() = '\x83'; }},
        {"ASCII that is not itself", [](SmallCodePage& p) { p.ansi[65] = 'B'; }},
        {"U+FFFD with a form", [](SmallCodePage& p) { p.back.back() = u'\uFFFD'; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SmallCodePage page;
        c.spoil(page);
        EXPECT_FALSE(page.learnt().has_value());
    }
}

}  // namespace
}  // namespace harumo
