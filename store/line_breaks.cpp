#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "store/byte_scan.h"
#include "store/line_breaks.h"
#include "store/stored_text_decoder.h"
#include "store/stored_text_scan.h"
#include "store/utf8.h"

namespace harumo {

void appendEncodedLineBreaks(std::string& stored, std::string_view text) {
    stored.reserve(stored.size() + text.size() + text.size() / 8);
    putEncodedLineBreaks(text, [&](std::string_view piece) { stored += piece; });
}

namespace {

using stored_text::LONGEST_MARK;
using stored_text::markedText;
using stored_text::specialBytes;
using stored_text::threeBytesAt;
using stored_text::twoThreeByteCharactersAt;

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

// The text is written straight into its own memory, reserved once for all of stored (what the
// markers stand for is never longer than they are).
bool appendDecodedSerially(std::string& text, std::string_view stored) {
    StoredTextDecoder decoder{text, LineBreakBytes::AreText, stored.size(), stored.size()};
    static_cast<void>(decoder.take(stored));
    return decoder.finish();
}

// Walks a part that holds no NUL as the decoder does, handing each run and what each marker
// stands for to put: false at a byte that starts no valid UTF-8 sequence.
template <typename Put>
bool walkPart(std::string_view part, Put&& put) {
    std::size_t pos = 0;
    for (;;) {
        const std::size_t at = plainRunEnd(part, pos);
        put(part.data() + pos, at - pos);
        if (at == part.size())
            return true;
        if (part[at] != '@')
            return false;
        const auto [marked, length] = markedText(part.substr(at));
        put(marked.data(), marked.size());
        pos = at + length;
    }
}

// Where a part may start at or after from: at an ASCII byte with no "@" in the marker's length
// before it, so that neither a character nor a marker is cut whatever the decoder met before.
std::size_t partStartFrom(std::string_view text, std::size_t from) {
    std::size_t clear = 0;  // bytes without an "@" just before pos
    for (std::size_t pos = from > LONGEST_MARK ? from - LONGEST_MARK : 0; pos < text.size();
         ++pos) {
        if (pos >= from && clear >= LONGEST_MARK - 1 &&
            static_cast<unsigned char>(text[pos]) < 0x80)
            return pos;
        clear = text[pos] == '@' ? 0 : clear + 1;
    }
    return text.size();
}

std::vector<std::string_view> partsOf(std::string_view text, std::size_t partBytes) {
    std::vector<std::string_view> parts;
    std::size_t begin = 0;
    while (begin < text.size()) {
        const std::size_t end =
            text.size() - begin <= partBytes ? text.size() : partStartFrom(text, begin + partBytes);
        parts.push_back(text.substr(begin, end - begin));
        begin = end;
    }
    return parts;
}

// Runs work(0) .. work(count - 1) on up to threads threads, the calling one among them. A thread
// the system will not start leaves its share to the calling one.
void runShared(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& work) {
    std::atomic<std::size_t> next{0};
    const auto share = [&] {
        for (std::size_t i = next++; i < count; i = next++)
            work(i);
    };
    std::vector<std::thread> helpers;
    const std::size_t wanted = std::min<std::size_t>(threads, count);
    for (std::size_t n = 1; n < wanted; ++n) {
        try {
            helpers.emplace_back(share);
        } catch (const std::system_error&) {
            break;
        }
    }
    share();
    for (std::thread& helper : helpers)
        helper.join();
}

// How long the text of a part is, if it is valid: only its markers make it shorter, so a look at
// each "@" does, much faster than the decoding.
std::size_t decodedSizeOf(std::string_view part) {
    std::size_t size = part.size();
    for (std::size_t at = part.find('@'); at != std::string_view::npos;) {
        const auto [marked, length] = markedText(part.substr(at));
        size -= length - marked.size();
        at = part.find('@', at + length);
    }
    return size;
}

// A large value is cut into parts that the cores decode side by side, each straight to its place
// in the text, which is sized to the text exactly: the room the markers saved costs no memory.
bool appendDecodedInParts(std::string& text, std::string_view stored, const DecodeSplit& split) {
    // What follows the first NUL is dropped, but must be valid UTF-8 all the same.
    const std::size_t nul = std::min(stored.find('\0'), stored.size());
    if (nul < stored.size() && !isValidUtf8(stored.substr(nul)))
        return false;
    const std::vector<std::string_view> parts = partsOf(stored.substr(0, nul), split.partBytes);
    const std::size_t start = text.size();
    std::vector<std::size_t> places(parts.size() + 1, 0);
    runShared(parts.size(), split.threads,
              [&](std::size_t i) { places[i + 1] = decodedSizeOf(parts[i]); });
    places[0] = start;
    for (std::size_t i = 0; i < parts.size(); ++i)
        places[i + 1] += places[i];
    text.resize(places.back());
    char* const out = text.data();
    std::atomic<bool> valid{true};
    // A part that is not valid stops at its first bad byte, before it wrote more than its share.
    runShared(parts.size(), split.threads, [&](std::size_t i) {
        char* to = out + places[i];
        if (!walkPart(parts[i], [&](const char* from, std::size_t n) {
                std::memcpy(to, from, n);
                to += n;
            }))
            valid = false;
    });
    if (!valid)
        text.resize(start);
    return valid;
}

}  // namespace

DecodeSplit DecodeSplit::forThisMachine() {
    constexpr unsigned MOST_THREADS = 8;
    const unsigned cores = std::thread::hardware_concurrency();
    return DecodeSplit{std::size_t{1} << 20, std::clamp(cores, 1u, MOST_THREADS)};
}

bool appendDecodedUtf8(std::string& text, std::string_view stored, const DecodeSplit& split) {
    if (split.threads <= 1 || stored.size() < 2 * split.partBytes)
        return appendDecodedSerially(text, stored);
    return appendDecodedInParts(text, stored, split);
}

bool appendDecodedUtf8(std::string& text, std::string_view stored) {
    static const DecodeSplit split = DecodeSplit::forThisMachine();
    return appendDecodedUtf8(text, stored, split);
}

}  // namespace harumo
