#include "store/utf16.h"

#include <gtest/gtest.h>

#include <string>

namespace harumo {
namespace {

std::string bytesOf(std::u16string_view units, TextEncoding order) {
    std::string bytes;
    for (const char16_t u : units) {
        const auto high = static_cast<char>(u >> 8);
        const auto low = static_cast<char>(u & 0xFF);
        bytes += order == TextEncoding::Utf16BigEndian ? high : low;
        bytes += order == TextEncoding::Utf16BigEndian ? low : high;
    }
    return bytes;
}

struct Utf16Case {
    const char* name;
    std::u16string units;
    std::string utf8;
};

// Decoded whole and one byte at a time, and encoded back the same two ways: the pieces a file is
// read and written in never show.
TEST(Utf16Test, DecodesAndEncodesBackUnitForUnitInPiecesOfAnySize) {
    const Utf16Case cases[] = {
        {"ascii and line breaks", u"[DATA]\r\nK0=Cx\r\n", "[DATA]\r\nK0=Cx\r\n"},
        {"japanese", u"\u30CF\u30EB\u30E2", "\xE3\x83\x8F\xE3\x83\xAB\xE3\x83\xA2"},
        {"two bytes", u"\u00E9\u00FF", "\xC3\xA9\xC3\xBF"},
        {"a surrogate pair", u"a\xD83D\xDE00z", "a\xF0\x9F\x98\x80z"},
        {"a lone high surrogate", u"a\xD83Dz", "a\xED\xA0\xBDz"},
        {"a lone low surrogate", u"a\xDE00z", "a\xED\xB8\x80z"},
        {"a high surrogate at the very end", u"a\xD83D", "a\xED\xA0\xBD"},
        {"nul", std::u16string{u"a\0b", 3}, std::string{"a\0b", 3}},
    };
    for (const TextEncoding order :
         {TextEncoding::Utf16LittleEndian, TextEncoding::Utf16BigEndian}) {
        for (const Utf16Case& c : cases) {
            SCOPED_TRACE(c.name);
            const std::string bytes = bytesOf(c.units, order);
            std::string whole;
            Utf16Decoder decoder{order};
            decoder.decode(bytes, whole);
            decoder.finish(whole);
            EXPECT_EQ(whole, c.utf8);
            std::string byByte;
            Utf16Decoder piecewise{order};
            for (const char b : bytes)
                piecewise.decode(std::string_view{&b, 1}, byByte);
            piecewise.finish(byByte);
            EXPECT_EQ(byByte, c.utf8);
            EXPECT_TRUE(piecewise.oddByte().empty());

            std::string encoded;
            Utf16Encoder encoder{order};
            encoder.encode(c.utf8, encoded);
            encoder.finish(encoded);
            EXPECT_EQ(encoded, bytes);
            std::string encodedByByte;
            Utf16Encoder piecewiseEncoder{order};
            for (const char b : c.utf8)
                piecewiseEncoder.encode(std::string_view{&b, 1}, encodedByByte);
            piecewiseEncoder.finish(encodedByByte);
            EXPECT_EQ(encodedByByte, bytes);
        }
    }
}

TEST(Utf16Test, AnOddLastByteIsKeptApart) {
    Utf16Decoder decoder{TextEncoding::Utf16LittleEndian};
    std::string out;
    decoder.decode(std::string{"a\0b", 3}, out);
    decoder.finish(out);
    EXPECT_EQ(out, "a");
    EXPECT_EQ(decoder.oddByte(), "b");
}

TEST(Utf16Test, BytesThatAreNoUtf8EncodeAsReplacementCharacters) {
    const struct {
        const char* name;
        std::string utf8;
        std::u16string units;
    } cases[] = {
        {"a stray continuation byte", "a\x80z", u"a\xFFFDz"},
        {"an invalid lead", "\xFF", u"\xFFFD"},
        {"a cut sequence followed by ascii", "\xE3\x83z", u"\xFFFDz"},
        {"a cut sequence at the end", "a\xE3\x83", u"a\xFFFD"},
        {"an overlong form", "\xC0\xAF", u"\xFFFD\xFFFD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string encoded;
        Utf16Encoder encoder{TextEncoding::Utf16LittleEndian};
        encoder.encode(c.utf8, encoded);
        encoder.finish(encoded);
        EXPECT_EQ(encoded, bytesOf(c.units, TextEncoding::Utf16LittleEndian));
    }
}

TEST(Utf16Test, TheByteOrderMarkNamesTheEncoding) {
    EXPECT_EQ(byteOrderMarkOf("\xFF\xFE[").encoding, TextEncoding::Utf16LittleEndian);
    EXPECT_EQ(byteOrderMarkOf("\xFE\xFF\0[").encoding, TextEncoding::Utf16BigEndian);
    EXPECT_EQ(byteOrderMarkOf("\xFF\xFE").length, 2u);
    EXPECT_EQ(byteOrderMarkOf("\xEF\xBB\xBF[").length, 3u);
    EXPECT_EQ(byteOrderMarkOf("\xEF\xBB\xBF[").encoding, TextEncoding::Bytes);
    EXPECT_EQ(byteOrderMarkOf("[DATA]").length, 0u);
    EXPECT_EQ(byteOrderMarkOf("\xFF").length, 0u);
}

}  // namespace
}  // namespace harumo
