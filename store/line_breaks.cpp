#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "store/byte_scan.h"
#include "store/line_breaks.h"
#include "store/slot_file.h"
#include "store/utf8.h"

namespace harumo {

namespace {

constexpr std::string_view MARK_CRLF = "@[CRLF]";
constexpr std::string_view MARK_LF = "@[LF]";
constexpr std::string_view MARK_CR = "@[CR]";

}  // namespace

void appendEncodedLineBreaks(std::string& stored, std::string_view text) {
    stored.reserve(stored.size() + text.size() + text.size() / 8);
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t at = findLineBreak(text, pos);
        stored.append(text, pos, at - pos);
        if (at == text.size())
            break;
        if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') {
            stored += MARK_CRLF;
            pos = at + 2;
        } else {
            stored += text[at] == '\r' ? MARK_CR : MARK_LF;
            pos = at + 1;
        }
    }
}

std::string encodeLineBreaks(std::string_view text) {
    std::string stored;
    appendEncodedLineBreaks(stored, text);
    return stored;
}

std::string decodeLineBreaks(std::string_view stored) {
    std::string text;
    text.reserve(stored.size());
    std::size_t pos = 0;
    while (pos < stored.size()) {
        const std::size_t at = stored.find('@', pos);
        if (at == std::string_view::npos) {
            text.append(stored, pos);
            break;
        }
        text.append(stored, pos, at - pos);
        const std::string_view rest = stored.substr(at);
        if (rest.starts_with(MARK_CRLF)) {
            text += "\r\n";
            pos = at + MARK_CRLF.size();
        } else if (rest.starts_with(MARK_LF)) {
            text += '\n';
            pos = at + MARK_LF.size();
        } else if (rest.starts_with(MARK_CR)) {
            text += '\r';
            pos = at + MARK_CR.size();
        } else {
            text += '@';
            pos = at + 1;
        }
    }
    return text;
}

namespace {

constexpr std::uint64_t ONES = 0x0101010101010101ull;
constexpr std::uint64_t HIGHS = 0x8080808080808080ull;

// The high bit of each byte of word that is zero, '@', or not ASCII; exact below the first one.
std::uint64_t specialBytes(std::uint64_t word) {
    const auto zeroIn = [](std::uint64_t x) { return (x - ONES) & ~x & HIGHS; };
    return zeroIn(word) | zeroIn(word ^ (ONES * '@')) | (word & HIGHS);
}

bool continues(char c) {
    return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u;
}

// The length of the valid UTF-8 sequence of two to four bytes at pos, or 0: the checks of
// codePointAt without building the value, where every line of Japanese text meets them.
std::size_t validSequenceAt(std::string_view text, std::size_t pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    const std::size_t left = text.size() - pos;
    const auto second = left >= 2 ? static_cast<unsigned char>(text[pos + 1]) : 0u;
    if (lead >= 0xC2 && lead <= 0xDF)
        return continues(static_cast<char>(second)) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
        const unsigned char high = lead == 0xED ? 0x9F : 0xBF;
        return left >= 3 && second >= low && second <= high && continues(text[pos + 2]) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
        const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
        return left >= 4 && second >= low && second <= high && continues(text[pos + 2]) &&
                       continues(text[pos + 3])
                   ? 4
                   : 0;
    }
    return 0;
}

}  // namespace

// Slot texts are mostly ASCII between their line breaks: eight bytes at a time are copied while
// none of them is a NUL, an "@" or the start of a longer character.
bool appendDecodedUtf8(std::string& text, std::string_view stored) {
    const std::size_t start = text.size();
    text.resize(start + stored.size());
    char* out = text.data() + start;
    const char* in = stored.data();
    const std::size_t size = stored.size();
    std::size_t pos = 0;
    while (pos < size) {
        if constexpr (std::endian::native == std::endian::little) {
            if (size - pos >= 8) {
                std::uint64_t word;
                std::memcpy(&word, in + pos, 8);
                const std::uint64_t special = specialBytes(word);
                std::memcpy(out, &word, 8);  // only the bytes before the first special one count
                if (special == 0) {
                    out += 8;
                    pos += 8;
                    continue;
                }
                const auto plain = static_cast<std::size_t>(std::countr_zero(special) / 8);
                out += plain;
                pos += plain;
            }
        }
        const char c = in[pos];
        if (c == '\0') {
            if (!isValidUtf8(stored.substr(pos)))
                break;
            text.resize(static_cast<std::size_t>(out - text.data()));
            return true;
        }
        if (c == '@') {
            const std::string_view rest = stored.substr(pos);
            if (rest.starts_with(MARK_CRLF)) {
                *out++ = '\r';
                *out++ = '\n';
                pos += MARK_CRLF.size();
            } else if (rest.starts_with(MARK_LF)) {
                *out++ = '\n';
                pos += MARK_LF.size();
            } else if (rest.starts_with(MARK_CR)) {
                *out++ = '\r';
                pos += MARK_CR.size();
            } else {
                *out++ = '@';
                ++pos;
            }
            continue;
        }
        if (static_cast<unsigned char>(c) < 0x80) {
            *out++ = c;
            ++pos;
            continue;
        }
        const std::size_t length = validSequenceAt(stored, pos);
        if (length == 0)
            break;
        std::memcpy(out, in + pos, length);
        out += length;
        pos += length;
    }
    if (pos < size) {
        text.resize(start);
        return false;
    }
    text.resize(static_cast<std::size_t>(out - text.data()));
    return true;
}

}  // namespace harumo
