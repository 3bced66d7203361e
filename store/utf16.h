#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace harumo {

// How a slot file's bytes are text. Bytes: line by line UTF-8 or the narrow code page, as the
// program always read them. The two UTF-16 orders are what an editor saves as "Unicode", and what
// the platform's profile functions read when the file starts with their byte order mark.
enum class TextEncoding { Bytes, Utf16LittleEndian, Utf16BigEndian };

struct ByteOrderMark {
    TextEncoding encoding;
    std::size_t length;  // bytes of the mark, UTF-8's included; 0 when there is none
};

// The mark at the start of a file, from its first bytes.
ByteOrderMark byteOrderMarkOf(std::string_view start);

// UTF-16 to UTF-8, a piece at a time. An unpaired surrogate becomes the three bytes UTF-8 would
// give it if it allowed one, so that the encoder restores it; a last byte without its pair is kept
// apart, for the writer to put back.
class Utf16Decoder {
public:
    explicit Utf16Decoder(TextEncoding order) : bigEndian_{order == TextEncoding::Utf16BigEndian} {}

    void decode(std::string_view bytes, std::string& out);  // appends to out
    void finish(std::string& out);                          // a high surrogate left waiting
    std::string_view oddByte() const { return {&odd_, hasOdd_ ? 1u : 0u}; }

private:
    void put(char16_t unit, std::string& out);

    bool bigEndian_;
    char odd_ = 0;
    bool hasOdd_ = false;
    char16_t high_ = 0;  // a high surrogate that waits for its low half
};

// UTF-8 to UTF-16, a piece at a time: the inverse of Utf16Decoder. A sequence cut at the end of a
// piece waits for the next; bytes that are no UTF-8 become U+FFFD.
class Utf16Encoder {
public:
    explicit Utf16Encoder(TextEncoding order) : bigEndian_{order == TextEncoding::Utf16BigEndian} {}

    void encode(std::string_view utf8, std::string& out);  // appends to out
    void finish(std::string& out);                         // a cut sequence left: U+FFFD

private:
    void putUnit(char16_t unit, std::string& out) const;
    void putCodePoint(char32_t value, std::string& out) const;
    std::size_t encodeOne(std::string_view utf8, std::string& out) const;

    bool bigEndian_;
    std::string carry_;  // the start of a sequence cut by the end of the last piece
};

}  // namespace harumo
