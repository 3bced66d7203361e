#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "store/byte_scan.h"
#include "store/line_breaks.h"
#include "store/slot_file.h"
#include "store/utf8.h"

namespace harumo {

void appendEncodedLineBreaks(std::string& stored, std::string_view text) {
    stored.reserve(stored.size() + text.size() + text.size() / 8);
    putEncodedLineBreaks(text, [&](std::string_view piece) { stored += piece; });
}

std::string encodeLineBreaks(std::string_view text) {
    std::string stored;
    appendEncodedLineBreaks(stored, text);
    return stored;
}

namespace {

// What the marker at the start of rest stands for, with the marker's length; a lone "@" stands
// for itself. Byte by byte: a slot of short lines has a marker every few dozen bytes.
std::pair<std::string_view, std::size_t> markedText(std::string_view rest) {
    const auto at = [&](std::size_t i, char c) { return i < rest.size() && rest[i] == c; };
    if (!at(1, '['))
        return {"@", 1};
    if (at(2, 'C') && at(3, 'R')) {
        if (at(4, ']'))
            return {"\r", MARK_CR.size()};
        if (at(4, 'L') && at(5, 'F') && at(6, ']'))
            return {"\r\n", MARK_CRLF.size()};
    } else if (at(2, 'L') && at(3, 'F') && at(4, ']')) {
        return {"\n", MARK_LF.size()};
    } else if (at(2, '@') && at(3, ']')) {
        return {"@", MARK_AT.size()};
    }
    return {"@", 1};
}

}  // namespace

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
        const auto [marked, length] = markedText(stored.substr(at));
        text += marked;
        pos = at + length;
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

// Whether the four bytes at in start with a valid three-byte sequence led by none of the two
// bytes whose second byte has a narrower range: the common case of Japanese text, seen in one
// load and a mask.
bool threeBytesAt(const char* in) {
    std::uint32_t word;
    std::memcpy(&word, in, 4);
    const auto lead = static_cast<unsigned char>(word);
    return (word & 0xC0C0F0u) == 0x8080E0u && lead != 0xE0 && lead != 0xED;
}

// The same for two such characters one after the other, in one load.
bool twoThreeByteCharactersAt(const char* in) {
    std::uint64_t word;
    std::memcpy(&word, in, 8);
    constexpr std::uint64_t MASK = 0xC0C0F0C0C0F0ull;
    constexpr std::uint64_t FORM = 0x8080E08080E0ull;
    const auto first = static_cast<unsigned char>(word);
    const auto second = static_cast<unsigned char>(word >> 24);
    return (word & MASK) == FORM && first != 0xE0 && first != 0xED && second != 0xE0 &&
           second != 0xED;
}

// Where the run of plain text that starts at pos ends: at the first NUL or "@", at the first byte
// that starts no valid UTF-8 sequence, or at the end. Slot texts are mostly ASCII between their
// line breaks, so eight bytes at a time are passed while none of them is special; a run of
// longer characters, as Japanese text is, is checked one character after the other without
// going back to the eight-byte step in between.
std::size_t plainRunEnd(std::string_view stored, std::size_t pos) {
    const char* in = stored.data();
    const std::size_t size = stored.size();
    while (pos < size) {
        if constexpr (std::endian::native == std::endian::little) {
            while (size - pos >= 8) {
                std::uint64_t word;
                std::memcpy(&word, in + pos, 8);
                const std::uint64_t special = specialBytes(word);
                if (special != 0) {
                    pos += static_cast<std::size_t>(std::countr_zero(special) / 8);
                    break;
                }
                pos += 8;
            }
            if (pos == size)
                break;
        }
        const auto c = static_cast<unsigned char>(in[pos]);
        if (c == '\0' || c == '@')
            return pos;
        if (c < 0x80) {
            ++pos;
            continue;
        }
        do {
            if constexpr (std::endian::native == std::endian::little) {
                if (size - pos >= 8 && twoThreeByteCharactersAt(in + pos)) {
                    pos += 6;
                    continue;
                }
                if (size - pos >= 4 && threeBytesAt(in + pos)) {
                    pos += 3;
                    continue;
                }
            }
            const std::size_t length = validSequenceLength(stored, pos);
            if (length == 0)
                return pos;
            pos += length;
        } while (pos < size && static_cast<unsigned char>(in[pos]) >= 0x80);
    }
    return size;
}

}  // namespace

// The text is written straight into its own memory, reserved once for all of stored (what the
// markers stand for is never longer than they are): a run costs one copy and a marker a few
// compares, which matters for a slot of many short lines. The string is grown a step ahead of
// the writing, so what its growth clears is written over at once, and the room that the markers
// saved at the end is never touched and costs no memory.
bool appendDecodedUtf8(std::string& text, std::string_view stored) {
    constexpr std::size_t ROOM_STEP = std::size_t{1} << 16;
    const std::size_t start = text.size();
    const std::size_t most = start + stored.size();
    text.reserve(most);
    char* out = text.data() + start;
    char* end = out;
    // Kept in locals, which a copy into the text cannot change, so that a run costs only its copy.
    const auto room = [&](std::size_t count) {
        if (static_cast<std::size_t>(end - out) >= count)
            return;
        const auto used = static_cast<std::size_t>(out - text.data());
        text.resize(std::min(most, used + std::max(count, ROOM_STEP)));
        out = text.data() + used;
        end = text.data() + text.size();
    };
    const char* const in = stored.data();
    std::size_t pos = 0;
    for (;;) {
        const std::size_t at = plainRunEnd(stored, pos);
        room(at - pos);
        std::memcpy(out, in + pos, at - pos);
        out += at - pos;
        if (at == stored.size() || (stored[at] == '\0' && isValidUtf8(stored.substr(at)))) {
            text.resize(static_cast<std::size_t>(out - text.data()));
            return true;
        }
        if (stored[at] != '@')
            break;
        const auto [marked, length] = markedText(stored.substr(at));
        room(marked.size());
        std::memcpy(out, marked.data(), marked.size());
        out += marked.size();
        pos = at + length;
    }
    text.resize(start);
    return false;
}

}  // namespace harumo
