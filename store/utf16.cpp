#include "store/utf16.h"

#include <optional>

namespace harumo {

namespace {

constexpr char16_t REPLACEMENT = 0xFFFD;

bool isHighSurrogate(char32_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}

bool isLowSurrogate(char32_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

bool isContinuation(unsigned char c) {
    return (c & 0xC0u) == 0x80u;
}

// UTF-8 of a value up to U+10FFFF, surrogates given three bytes like any other BMP value.
void appendUtf8(char32_t value, std::string& out) {
    const auto byte = [](char32_t bits) { return static_cast<char>(bits); };
    if (value < 0x80) {
        out += byte(value);
    } else if (value < 0x800) {
        out += byte(0xC0 | (value >> 6));
        out += byte(0x80 | (value & 0x3F));
    } else if (value < 0x10000) {
        out += byte(0xE0 | (value >> 12));
        out += byte(0x80 | ((value >> 6) & 0x3F));
        out += byte(0x80 | (value & 0x3F));
    } else {
        out += byte(0xF0 | (value >> 18));
        out += byte(0x80 | ((value >> 12) & 0x3F));
        out += byte(0x80 | ((value >> 6) & 0x3F));
        out += byte(0x80 | (value & 0x3F));
    }
}

// The bytes a sequence with this lead takes, and the bounds of its second byte (no overlong
// forms, nothing above U+10FFFF; surrogates allowed, as the decoder writes them); 0 for no lead.
struct Lead {
    std::size_t length;
    unsigned char secondMin;
    unsigned char secondMax;
};

Lead leadOf(unsigned char c) {
    if (c >= 0xC2 && c <= 0xDF)
        return {2, 0x80, 0xBF};
    if (c == 0xE0)
        return {3, 0xA0, 0xBF};
    if (c >= 0xE1 && c <= 0xEF)
        return {3, 0x80, 0xBF};
    if (c == 0xF0)
        return {4, 0x90, 0xBF};
    if (c >= 0xF1 && c <= 0xF3)
        return {4, 0x80, 0xBF};
    if (c == 0xF4)
        return {4, 0x80, 0x8F};
    return {0, 0, 0};
}

}  // namespace

namespace {

ByteOrderMark oneMarkOf(std::string_view start) {
    if (start.starts_with("\xFF\xFE"))
        return {TextEncoding::Utf16LittleEndian, 2};
    if (start.starts_with("\xFE\xFF"))
        return {TextEncoding::Utf16BigEndian, 2};
    if (start.starts_with("\xEF\xBB\xBF"))
        return {TextEncoding::Bytes, 3};
    return {TextEncoding::Bytes, 0};
}

// UTF-16 of an INI file's first characters, which are ASCII there ("[", ";", key names), holds
// zero bytes; a file of bytes does not.
bool looksLikeUtf16(std::string_view text) {
    constexpr std::size_t LOOK_BYTES = 64;
    return text.substr(0, LOOK_BYTES).find('\0') != std::string_view::npos;
}

}  // namespace

// A tool that puts its own mark before a file that has one leaves a run of them. All of it is
// the mark: kept as it is, and not taken for text before the first section. In a UTF-16 file the
// run is the same mark again (the character U+FEFF); after UTF-8's mark, a UTF-16 mark decides
// when the text after the run is UTF-16.
ByteOrderMark byteOrderMarkOf(std::string_view start) {
    ByteOrderMark run = oneMarkOf(start);
    if (run.length == 0)
        return run;
    std::optional<TextEncoding> utf16;
    if (run.encoding != TextEncoding::Bytes)
        utf16 = run.encoding;
    for (;;) {
        const ByteOrderMark next = oneMarkOf(start.substr(run.length));
        const bool fits = utf16 ? next.encoding == *utf16 : next.length > 0;
        if (!fits)
            break;
        if (next.encoding != TextEncoding::Bytes)
            utf16 = next.encoding;
        run.length += next.length;
    }
    if (utf16 && run.encoding == TextEncoding::Bytes && looksLikeUtf16(start.substr(run.length)))
        run.encoding = *utf16;
    return run;
}

void Utf16Decoder::decode(std::string_view bytes, std::string& out) {
    out.reserve(out.size() + bytes.size() / 2 * 3 + 4);
    std::size_t pos = 0;
    const auto unitOf = [this](char first, char second) {
        const auto a = static_cast<unsigned char>(first);
        const auto b = static_cast<unsigned char>(second);
        return static_cast<char16_t>(bigEndian_ ? (a << 8) | b : (b << 8) | a);
    };
    if (hasOdd_ && !bytes.empty()) {
        put(unitOf(odd_, bytes[0]), out);
        hasOdd_ = false;
        pos = 1;
    }
    for (; pos + 1 < bytes.size(); pos += 2)
        put(unitOf(bytes[pos], bytes[pos + 1]), out);
    if (pos < bytes.size()) {
        odd_ = bytes[pos];
        hasOdd_ = true;
    }
}

void Utf16Decoder::put(char16_t unit, std::string& out) {
    if (high_ != 0) {
        const char16_t high = high_;
        high_ = 0;
        if (isLowSurrogate(unit)) {
            appendUtf8(0x10000 + ((char32_t{high} - 0xD800) << 10) + (char32_t{unit} - 0xDC00),
                       out);
            return;
        }
        appendUtf8(high, out);
    }
    if (isHighSurrogate(unit)) {
        high_ = unit;
        return;
    }
    appendUtf8(unit, out);
}

void Utf16Decoder::finish(std::string& out) {
    if (high_ != 0)
        appendUtf8(high_, out);
    high_ = 0;
}

void Utf16Encoder::putUnit(char16_t unit, std::string& out) const {
    const auto high = static_cast<char>(unit >> 8);
    const auto low = static_cast<char>(unit & 0xFF);
    if (bigEndian_) {
        out += high;
        out += low;
    } else {
        out += low;
        out += high;
    }
}

void Utf16Encoder::putCodePoint(char32_t value, std::string& out) const {
    if (value < 0x10000) {
        putUnit(static_cast<char16_t>(value), out);
        return;
    }
    value -= 0x10000;
    putUnit(static_cast<char16_t>(0xD800 + (value >> 10)), out);
    putUnit(static_cast<char16_t>(0xDC00 + (value & 0x3FF)), out);
}

// Encodes the sequence at the start of utf8 and returns the bytes it took; 0 when it is cut off
// by the end of utf8 and may go on in the next piece.
std::size_t Utf16Encoder::encodeOne(std::string_view utf8, std::string& out) const {
    const auto lead = static_cast<unsigned char>(utf8[0]);
    if (lead < 0x80) {
        putUnit(lead, out);
        return 1;
    }
    const Lead rule = leadOf(lead);
    if (rule.length == 0) {
        putUnit(REPLACEMENT, out);
        return 1;
    }
    char32_t value = lead & (0xFFu >> (rule.length + 1));
    for (std::size_t i = 1; i < rule.length; ++i) {
        if (i >= utf8.size())
            return 0;
        const auto next = static_cast<unsigned char>(utf8[i]);
        const bool fits =
            i == 1 ? next >= rule.secondMin && next <= rule.secondMax : isContinuation(next);
        if (!fits) {
            putUnit(REPLACEMENT, out);
            return i;
        }
        value = (value << 6) | (next & 0x3Fu);
    }
    putCodePoint(value, out);
    return rule.length;
}

void Utf16Encoder::encode(std::string_view utf8, std::string& out) {
    out.reserve(out.size() + utf8.size() * 2 + 4);
    while (!carry_.empty() && !utf8.empty()) {
        carry_ += utf8.front();
        utf8.remove_prefix(1);
        const std::size_t took = encodeOne(carry_, out);
        if (took != 0) {
            // What the sequence did not take goes back in front of the rest.
            const std::string rest = carry_.substr(took);
            carry_.clear();
            for (char c : rest)
                encode(std::string_view{&c, 1}, out);
        }
    }
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const std::size_t took = encodeOne(utf8.substr(pos), out);
        if (took == 0) {
            carry_.assign(utf8.substr(pos));
            return;
        }
        pos += took;
    }
}

void Utf16Encoder::finish(std::string& out) {
    if (!carry_.empty())
        putUnit(REPLACEMENT, out);
    carry_.clear();
}

}  // namespace harumo
