#include "store/stored_text_decoder.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "store/byte_scan.h"
#include "store/page_warmer.h"
#include "store/stored_text_scan.h"
#include "store/utf8.h"

namespace harumo {

namespace {

using namespace stored_text;

// The string grows this far ahead of the writing, so that what the growth clears is written over
// while it is still in the cache, and a text's end leaves little cleared room behind it.
constexpr std::size_t ROOM_STEP = std::size_t{1} << 16;
// Beyond the bytes a step may write: eight bytes are stored at a time, even when fewer count.
constexpr std::size_t SLACK = 32;

constexpr bool littleEndian = std::endian::native == std::endian::little;

std::uint64_t load8(const char* in) {
    std::uint64_t word;
    std::memcpy(&word, in, 8);
    return word;
}

enum class Stop { Limit, LineBreak, Nul, Invalid, NeedMore };

// A byte that ends a character it cannot complete: wait for more when the piece cut it.
Stop cutOrInvalid(const char* in, std::size_t size, std::size_t pos, bool last) {
    return !last && startsCutSequence({in + pos, size - pos}) ? Stop::NeedMore : Stop::Invalid;
}

// Decodes the text from in[pos] on, writing it at out, until pos reaches limit or something
// stops it. Eight bytes are stored at a time; only those that count move out on.
template <bool BREAKS_END>
Stop decodeText(const char* in, std::size_t size, std::size_t& pos, std::size_t limit, char*& out,
                bool last) {
    while (pos < limit) {
        if (littleEndian && size - pos >= 8) {
            const std::uint64_t word = load8(in + pos);
            std::memcpy(out, &word, 8);
            std::uint64_t special = specialBytes(word);
            if constexpr (BREAKS_END)
                special |= lineBreakBytes(word);
            if (special == 0) {
                pos += 8;
                out += 8;
                continue;
            }
            const auto plain = static_cast<std::size_t>(std::countr_zero(special) / 8);
            pos += plain;
            out += plain;
        }
        const auto c = static_cast<unsigned char>(in[pos]);
        if (c < 0x80) {
            if (c == '@') {
                const std::string_view rest{in + pos, size - pos};
                if (!last && rest.size() < LONGEST_MARK && mayBecomeMarker(rest))
                    return Stop::NeedMore;
                const auto [marked, length] = markedText(rest);
                out[0] = marked[0];
                out[1] = marked.size() > 1 ? marked[1] : '\0';
                out += marked.size();
                pos += length;
                continue;
            }
            if (c == '\0')
                return Stop::Nul;
            if (BREAKS_END && (c == '\r' || c == '\n'))
                return Stop::LineBreak;
            *out++ = static_cast<char>(c);
            ++pos;
            continue;
        }
        // A run of longer characters, as Japanese text is, passed without going back to the
        // eight-byte step in between.
        do {
            if constexpr (littleEndian) {
                if (size - pos >= 8 && twoThreeByteCharactersAt(in + pos)) {
                    std::memcpy(out, in + pos, 8);
                    pos += 6;
                    out += 6;
                    continue;
                }
                if (size - pos >= 4 && threeBytesAt(in + pos)) {
                    std::memcpy(out, in + pos, 4);
                    pos += 3;
                    out += 3;
                    continue;
                }
            }
            const std::size_t length = validSequenceLength({in, size}, pos);
            if (length == 0)
                return cutOrInvalid(in, size, pos, last);
            std::memcpy(out, in + pos, length);
            pos += length;
            out += length;
        } while (pos < limit && static_cast<unsigned char>(in[pos]) >= 0x80);
    }
    return Stop::Limit;
}

// After the NUL that ends the text, the bytes are only checked.
template <bool BREAKS_END>
Stop checkRest(const char* in, std::size_t size, std::size_t& pos, std::size_t limit, bool last) {
    while (pos < limit) {
        if (littleEndian && size - pos >= 8) {
            const std::uint64_t word = load8(in + pos);
            std::uint64_t special = word & HIGHS;
            if constexpr (BREAKS_END)
                special |= lineBreakBytes(word);
            if (special == 0) {
                pos += 8;
                continue;
            }
            pos += static_cast<std::size_t>(std::countr_zero(special) / 8);
        }
        const auto c = static_cast<unsigned char>(in[pos]);
        if (c < 0x80) {
            if (BREAKS_END && (c == '\r' || c == '\n'))
                return Stop::LineBreak;
            ++pos;
            continue;
        }
        const std::size_t length = validSequenceLength({in, size}, pos);
        if (length == 0)
            return cutOrInvalid(in, size, pos, last);
        pos += length;
    }
    return Stop::Limit;
}

}  // namespace

StoredTextDecoder::StoredTextDecoder(std::string& text, LineBreakBytes lineBreaks,
                                     std::size_t expectedBytes, std::size_t atMostBytes,
                                     PageWarmer* warmer)
    : text_{&text},
      lineBreaks_{lineBreaks},
      start_{text.size()},
      used_{text.size()},
      atMost_{atMostBytes},
      warmer_{warmer} {
    text.reserve(start_ + expectedBytes + SLACK);
}

// Room for what bytes more of input can become. Beyond the reserved room, the string is given
// all that can still come in one step, so that a text longer than expected is copied once.
void StoredTextDecoder::ensureRoom(std::size_t bytes) {
    const std::size_t needed = used_ + bytes;
    if (text_->size() >= needed)
        return;
    if (needed > text_->capacity()) {
        const std::size_t bound = start_ + atMost_ + SLACK;
        text_->reserve(bound >= needed && bound > text_->capacity()
                           ? bound
                           : std::max(needed, 2 * text_->capacity()));
    }
    text_->resize(std::min(text_->capacity(), std::max(needed, used_ + ROOM_STEP)));
    if (warmer_)
        warmer_->reached(text_->data() + used_, text_->data() + text_->capacity());
}

// Decodes the items that start before limit; returns where it stopped, which is a line break
// when lineEnded says so. A cut item at the end of the bytes is held.
std::size_t StoredTextDecoder::pass(const char* in, std::size_t size, std::size_t pos,
                                    std::size_t limit, bool last, bool& lineEnded) {
    const bool breaksEnd = lineBreaks_ == LineBreakBytes::EndTheText;
    for (;;) {
        Stop stop = Stop::Limit;
        if (stage_ == Stage::Invalid) {
            if (!breaksEnd)
                return size;
            const std::size_t at = findLineBreak({in, size}, pos);
            lineEnded = at < size;
            return at;
        }
        if (stage_ == Stage::AfterNul) {
            stop = breaksEnd ? checkRest<true>(in, size, pos, limit, last)
                             : checkRest<false>(in, size, pos, limit, last);
        } else {
            const std::size_t blockEnd = std::min(limit, pos + ROOM_STEP);
            ensureRoom(blockEnd - pos + SLACK);
            char* out = text_->data() + used_;
            stop = breaksEnd ? decodeText<true>(in, size, pos, blockEnd, out, last)
                             : decodeText<false>(in, size, pos, blockEnd, out, last);
            used_ = static_cast<std::size_t>(out - text_->data());
        }
        switch (stop) {
            case Stop::Limit:
                if (pos >= limit)
                    return pos;
                break;
            case Stop::LineBreak:
                lineEnded = true;
                return pos;
            case Stop::Nul:
                stage_ = Stage::AfterNul;
                ++pos;
                break;
            case Stop::Invalid:
                stage_ = Stage::Invalid;
                break;
            case Stop::NeedMore:
                heldBytes_ = size - pos;
                std::memcpy(held_.data(), in + pos, heldBytes_);
                return size;
        }
    }
}

// The held item completed with the first bytes of the next piece; returns where in bytes the
// pass goes on, or bytes.size() when they were too few and are held with it. A pass may go an
// eight-byte step and one item beyond its limit: the joined bytes hold that much, so that only
// the end of bytes themselves can cut an item again.
std::size_t StoredTextDecoder::takeHeld(std::string_view bytes, bool& lineEnded) {
    std::array<char, 4 * HELD_BYTES> joined{};
    const std::size_t held = heldBytes_;
    const std::size_t added = std::min(bytes.size(), joined.size() - held);
    std::memcpy(joined.data(), held_.data(), held);
    std::memcpy(joined.data() + held, bytes.data(), added);
    heldBytes_ = 0;
    const std::size_t at = pass(joined.data(), held + added, 0, held, false, lineEnded);
    if (heldBytes_ > 0 && at == held + added)
        return bytes.size();  // still cut: all of bytes is held now
    return at > held ? at - held : 0;
}

std::size_t StoredTextDecoder::take(std::string_view bytes) {
    bool lineEnded = false;
    std::size_t pos = 0;
    if (heldBytes_ > 0) {
        pos = takeHeld(bytes, lineEnded);
        if (lineEnded || pos == bytes.size())
            return pos;
    }
    return pass(bytes.data(), bytes.size(), pos, bytes.size(), false, lineEnded);
}

bool StoredTextDecoder::finish() {
    if (heldBytes_ > 0) {
        const std::array<char, HELD_BYTES> held = held_;
        const std::size_t bytes = heldBytes_;
        heldBytes_ = 0;
        bool lineEnded = false;
        static_cast<void>(pass(held.data(), bytes, 0, bytes, true, lineEnded));
    }
    if (stage_ == Stage::Invalid) {
        text_->resize(start_);
        return false;
    }
    text_->resize(used_);
    return true;
}

}  // namespace harumo
