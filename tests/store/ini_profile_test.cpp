#include "store/ini_profile.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/store/ini_text.h"

namespace harumo {
namespace {

using namespace std::string_literals;
using test::readIniValues;
using test::splitLines;
using test::writeIniValues;

std::optional<std::string> valueOfK1(std::string_view file) {
    const std::string_view keys[] = {"K1"};
    const auto values = readIniValues(file, "DATA", keys);
    if (!values[0])
        return std::nullopt;
    return std::string{values[0]->value};
}

struct ReadCase {
    const char* name;
    std::string file;
    std::optional<std::string> value;
};

TEST(IniReadTest, ReadsAsTheWindowsProfileFunctionsDo) {
    const ReadCase cases[] = {
        {"plain", "[DATA]\r\nK1=Rabc\r\n", "Rabc"},
        {"lf line ends", "[DATA]\nK1=Rabc\n", "Rabc"},
        {"cr line ends", "[DATA]\rK1=Rabc\r", "Rabc"},
        {"no line end at the end", "[DATA]\r\nK1=Rabc", "Rabc"},
        {"blank lines between", "[DATA]\r\n\r\n\n\rK1=Rabc", "Rabc"},
        {"names trimmed and any case", "  [ data ]  \r\n\t k1 \t= Rabc", "Rabc"},
        {"value loses leading blanks", "[DATA]\nK1= \t Rabc", "Rabc"},
        {"value keeps trailing spaces", "[DATA]\nK1=Cone  ", "Cone  "},
        {"double quotes removed", "[DATA]\nK1=\"Rabc\"", "Rabc"},
        {"single quotes removed", "[DATA]\nK1='Rabc'", "Rabc"},
        {"unmatched quotes kept", "[DATA]\nK1=\"Rabc'", "\"Rabc'"},
        {"only one pair removed", "[DATA]\nK1=\"\"Rabc\"\"", "\"Rabc\""},
        {"lone quote kept", "[DATA]\nK1=\"", "\""},
        {"value runs from the first equals sign", "[DATA]\nK1=a=b", "a=b"},
        {"empty value", "[DATA]\nK1=", ""},
        {"first occurrence wins", "[DATA]\nK1=first\nk1=second", "first"},
        {"only the first data section counts", "[DATA]\nK0=x\n[DATA]\nK1=second", std::nullopt},
        {"first data section after others", "[Other]\nK1=no\n[DATA]\nK1=yes", "yes"},
        {"keys before any section ignored", "K1=no\n[DATA]\nK2=x", std::nullopt},
        {"comment is no key", "[DATA]\n;K1=no\n  ;K1=no", std::nullopt},
        {"line without equals is no key", "[DATA]\nK1\nK1 Rabc", std::nullopt},
        {"comment then key", "[DATA]\n;K1=no\nK1=yes", "yes"},
        {"header text after the bracket ignored", "[DATA] junk\nK1=yes", "yes"},
        {"unclosed bracket is no header", "[DATA\nK1=no", std::nullopt},
        {"unclosed bracket inside the section", "[DATA]\n[junk\nK1=yes", "yes"},
        {"nul bytes are ordinary bytes", "[DATA]\nK1=a\0b\n"s, "a\0b"s},
        {"utf-8 bom before the first header", "\xEF\xBB\xBF[DATA]\r\nK1=Rabc", "Rabc"},
        {"no such key", "[DATA]\nK10=x\nK=x\nK01=x", std::nullopt},
        {"empty file", "", std::nullopt},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(valueOfK1(c.file), c.value);
    }
}

struct WriteCase {
    const char* name;
    std::string before;
    std::string after;  // with K1 set to "Rnew" and K2 to "Gtwo"
};

TEST(IniWriteTest, ChangesOnlyTheKeysAndTakesTheFilesLineEnds) {
    const WriteCase cases[] = {
        {"new file", "", "[DATA]\r\nK1=Rnew\r\nK2=Gtwo\r\n"},
        {"existing keys rewritten in place", "[DATA]\r\nK2=old\r\nK1=old\r\n",
         "[DATA]\r\nK2=Gtwo\r\nK1=Rnew\r\n"},
        {"spelling and spacing of a key kept", "[data]\n  k1 =  \"old\"  \nK2=x",
         "[data]\n  k1 =  Rnew\nK2=Gtwo"},
        {"missing keys after the last non-blank line", "[DATA]\nK0=C\n\n\n[Other]\na=b\n",
         "[DATA]\nK0=C\nK1=Rnew\nK2=Gtwo\n\n\n[Other]\na=b\n"},
        {"comment counts as non-blank", "[DATA]\r\nK0=C\r\n; note\r\n\r\n",
         "[DATA]\r\nK0=C\r\n; note\r\nK1=Rnew\r\nK2=Gtwo\r\n\r\n"},
        {"empty section", "[DATA]\r\n[Next]\r\n", "[DATA]\r\nK1=Rnew\r\nK2=Gtwo\r\n[Next]\r\n"},
        {"last line of the file lacks a line end", "[DATA]\nK0=C",
         "[DATA]\nK0=C\nK1=Rnew\nK2=Gtwo\n"},
        {"cr file", "[DATA]\rK2=x\r", "[DATA]\rK2=Gtwo\rK1=Rnew\r"},
        {"missing section after a final line end", "[Other]\na=b\n",
         "[Other]\na=b\n[DATA]\nK1=Rnew\nK2=Gtwo\n"},
        {"missing section without a final line end", "[Other]\r\na=b",
         "[Other]\r\na=b\r\n[DATA]\r\nK1=Rnew\r\nK2=Gtwo\r\n"},
        {"one line without line end", "junk", "junk\r\n[DATA]\r\nK1=Rnew\r\nK2=Gtwo\r\n"},
        {"only the first occurrence rewritten", "[DATA]\nK1=a\nK1=b\nK2=c\n",
         "[DATA]\nK1=Rnew\nK1=b\nK2=Gtwo\n"},
        {"second data section left alone", "[DATA]\nK1=a\n[DATA]\nK2=b\n",
         "[DATA]\nK1=Rnew\nK2=Gtwo\n[DATA]\nK2=b\n"},
        {"bom kept", "\xEF\xBB\xBF[DATA]\nK1=a\n", "\xEF\xBB\xBF[DATA]\nK1=Rnew\nK2=Gtwo\n"},
        {"nul bytes elsewhere kept", "[X]\0\nq=\0\n[DATA]\nK1=a\0b\n"s,
         "[X]\0\nq=\0\n[DATA]\nK1=Rnew\nK2=Gtwo\n"s},
        {"mixed line ends: the first one decides", "[DATA]\nK0=C\r\n",
         "[DATA]\nK0=C\r\nK1=Rnew\nK2=Gtwo\n"},
    };
    const std::string_view keys[] = {"K1", "K2"};
    const std::string_view values[] = {"Rnew", "Gtwo"};
    const auto write = [&](std::string_view file) {
        return writeIniValues(file, "DATA", keys,
                              [&](std::size_t k, std::string& out) { out += values[k]; });
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string after = write(c.before);
        EXPECT_EQ(after, c.after);
        EXPECT_EQ(write(after), after) << "writing again changes nothing";
    }
}

}  // namespace
}  // namespace harumo
