// The text forms that X11 programs offer on the clipboard, read into UTF-8.
#include "window/qt/x11_text_forms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace harumo::qt {
namespace {

TEST(X11TextForms, TextTargetsAreTakenBestFirstAndEverythingElseIsLeft) {
    const std::vector<std::string> offered = {"TARGETS",
                                              "image/png",
                                              "STRING",
                                              "TEXT",
                                              "INTEGER",
                                              "COMPOUND_TEXT",
                                              "text/plain;charset=UTF-16",
                                              "Text/Plain;Charset=UTF-8"};
    EXPECT_EQ(textTargetsByPreference(offered), (std::vector<std::size_t>{7, 6, 5, 3, 2}));
    EXPECT_TRUE(textTargetsByPreference({"TARGETS", "image/png", "INTEGER"}).empty());
}

struct DecodeCase {
    const char* name;
    TextForm form;
    std::string bytes;
    std::string text;
};

class X11TextDecode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(X11TextDecode, ArrivesAsUtf8) {
    EXPECT_EQ(utf8FromForm(GetParam().form, GetParam().bytes), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, X11TextDecode,
    ::testing::Values(
        DecodeCase{"Utf8KeepsItsBytes", TextForm::Utf8, "ハルモ\r\n😀", "ハルモ\r\n😀"},
        DecodeCase{"InvalidUtf8IsReplacedNotDropped", TextForm::Utf8, "a\xff\xc3z",
                   "a\uFFFD\uFFFDz"},
        DecodeCase{"Utf16LittleEndianWithBom", TextForm::Utf16,
                   std::string{"\xff\xfe\x42\x30\x3d\xd8\x00\xde", 8}, "あ😀"},
        DecodeCase{"Utf16BigEndianWithBom", TextForm::Utf16,
                   std::string{"\xfe\xff\x30\x42\x00\x41", 6}, "あA"},
        DecodeCase{"Utf16WithoutBomIsLittleEndian", TextForm::Utf16,
                   std::string{"\x42\x30\x41\x00", 4}, "あA"},
        DecodeCase{"Utf16LoneSurrogateAndHalfUnitAreReplaced", TextForm::Utf16,
                   std::string{"\x3d\xd8\x41\x00\x42", 5}, "\uFFFDA\uFFFD"},
        DecodeCase{"StringIsLatin1", TextForm::Latin1, "caf\xe9", "café"},
        DecodeCase{"PlainTextIsUtf8WhereValidElseLatin1", TextForm::PlainText, "caf\xe9", "café"},
        DecodeCase{"CompoundTextStartsWithAsciiAndLatin1", TextForm::CompoundText, "na\xefve\n",
                   "naïve\n"},
        DecodeCase{"CompoundTextDesignatesJapaneseAndOtherLatinSets", TextForm::CompoundText,
                   "\x1b$)B\xa5\xcf\xa5\xeb\xa5\xe2 \x1b-B\xa3\x1b$(B%O", "ハルモ Łハ"},
        DecodeCase{"CompoundTextCarriesUtf8Segments", TextForm::CompoundText, "a\x1b%G😀\x1b%@\xe9",
                   "a😀é"},
        DecodeCase{"CompoundTextExtendedSegmentNamesItsEncoding", TextForm::CompoundText,
                   std::string{"\x1b%/2\x80\x8b"
                               "big5-0\x02\xa4\xa4\xa4\xe5",
                               17},
                   "中文"},
        DecodeCase{"CompoundTextUnknownSetIsReplaced", TextForm::CompoundText, "\x1b$)Z\xa1\xa1x",
                   "\uFFFD\uFFFDx"}),
    [](const auto& testCase) { return std::string{testCase.param.name}; });

// STRING goes out a piece at a time: whatever the size of the pieces, they add up to the whole
// text's Latin-1, no character is cut between two, and the size announced beforehand is exact.
TEST(X11TextForms, Latin1PiecesAddUpToTheWholeText) {
    const std::string utf8 = "naïve ハルモ 😀\xff\xc3 é";
    const std::string latin1 = "na\xefve ??? ??? \xe9";
    EXPECT_EQ(latin1Length(utf8), latin1.size());
    for (const std::size_t pieceBytes :
         {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7}, std::size_t{1000}}) {
        std::string joined;
        std::size_t from = 0;
        for (std::string piece; !(piece = latin1Piece(utf8, from, pieceBytes)).empty();) {
            EXPECT_LE(piece.size(), pieceBytes);
            joined += piece;
        }
        EXPECT_EQ(joined, latin1) << "pieces of " << pieceBytes;
        EXPECT_EQ(from, utf8.size());
    }
}

}  // namespace
}  // namespace harumo::qt
