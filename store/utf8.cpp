#include "store/utf8.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace harumo {

namespace {

constexpr bool isContinuation(unsigned char c) {
    return (c & 0xC0u) == 0x80u;
}

CodePoint invalid() {
    return CodePoint{U'\uFFFD', 1, false};
}

// The bounds of the second byte, which rule out overlong forms, surrogates and values above
// U+10FFFF in one check.
struct LeadRule {
    std::size_t length;
    unsigned char secondMin;
    unsigned char secondMax;
    char32_t bits;
};

constexpr LeadRule computeRule(unsigned lead) {
    const auto byte = static_cast<unsigned char>(lead);
    if (lead >= 0xC2 && lead <= 0xDF)
        return {2, 0x80, 0xBF, byte & 0x1Fu};
    if (lead == 0xE0)
        return {3, 0xA0, 0xBF, byte & 0x0Fu};
    if (lead == 0xED)
        return {3, 0x80, 0x9F, byte & 0x0Fu};
    if (lead >= 0xE1 && lead <= 0xEF)
        return {3, 0x80, 0xBF, byte & 0x0Fu};
    if (lead == 0xF0)
        return {4, 0x90, 0xBF, byte & 0x07u};
    if (lead >= 0xF1 && lead <= 0xF3)
        return {4, 0x80, 0xBF, byte & 0x07u};
    if (lead == 0xF4)
        return {4, 0x80, 0x8F, byte & 0x07u};
    return {0, 0, 0, 0};
}

constexpr auto RULES = [] {
    std::array<LeadRule, 256> rules{};
    for (unsigned lead = 0; lead < 256; ++lead)
        rules[lead] = computeRule(lead);
    return rules;
}();

}  // namespace

namespace {

inline CodePoint decodeAt(std::string_view text, std::size_t pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80)
        return CodePoint{lead, 1, true};
    const LeadRule& rule = RULES[lead];
    if (rule.length == 0 || text.size() - pos < rule.length)
        return invalid();
    const auto second = static_cast<unsigned char>(text[pos + 1]);
    if (second < rule.secondMin || second > rule.secondMax)
        return invalid();
    char32_t value = (rule.bits << 6) | (second & 0x3Fu);
    for (std::size_t i = 2; i < rule.length; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if (!isContinuation(next))
            return invalid();
        value = (value << 6) | (next & 0x3Fu);
    }
    return CodePoint{value, rule.length, true};
}

}  // namespace

CodePoint codePointAt(std::string_view text, std::size_t pos) {
    return decodeAt(text, pos);
}

std::size_t validSequenceLength(std::string_view text, std::size_t pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80)
        return 1;
    const LeadRule& rule = RULES[lead];
    if (rule.length == 0 || text.size() - pos < rule.length)
        return 0;
    const auto second = static_cast<unsigned char>(text[pos + 1]);
    if (second < rule.secondMin || second > rule.secondMax)
        return 0;
    for (std::size_t i = 2; i < rule.length; ++i) {
        if (!isContinuation(static_cast<unsigned char>(text[pos + i])))
            return 0;
    }
    return rule.length;
}

bool startsCutSequence(std::string_view text) {
    if (text.empty())
        return false;
    const LeadRule& rule = RULES[static_cast<unsigned char>(text[0])];
    if (text.size() >= rule.length)
        return false;
    if (text.size() >= 2) {
        const auto second = static_cast<unsigned char>(text[1]);
        if (second < rule.secondMin || second > rule.secondMax)
            return false;
    }
    for (std::size_t i = 2; i < text.size(); ++i) {
        if (!isContinuation(static_cast<unsigned char>(text[i])))
            return false;
    }
    return true;
}

bool isAscii(std::string_view text) {
    constexpr std::uint64_t HIGH_BITS = 0x8080808080808080ull;
    std::size_t pos = 0;
    std::uint64_t high = 0;
    for (; text.size() - pos >= 8; pos += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + pos, sizeof word);
        high |= word;
    }
    for (; pos < text.size(); ++pos)
        high |= static_cast<unsigned char>(text[pos]);
    return (high & HIGH_BITS) == 0;
}

bool isValidUtf8(std::string_view text) {
    constexpr std::uint64_t HIGH_BITS = 0x8080808080808080ull;
    std::size_t pos = 0;
    const std::size_t size = text.size();
    while (pos < size) {
        // Slot texts are mostly ASCII: skip it eight bytes at a time, up to the first high bit.
        if (size - pos >= 8) {
            std::uint64_t word;
            std::memcpy(&word, text.data() + pos, sizeof word);
            if (const std::uint64_t high = word & HIGH_BITS; high == 0) {
                pos += 8;
                continue;
            } else if constexpr (std::endian::native == std::endian::little) {
                pos += static_cast<std::size_t>(std::countr_zero(high)) / 8;
            }
        }
        const std::size_t length = validSequenceLength(text, pos);
        if (length == 0)
            return false;
        pos += length;
    }
    return true;
}

std::size_t endOfWholeSequences(std::string_view text) {
    for (std::size_t back = 1; back <= std::min<std::size_t>(3, text.size()); ++back) {
        const auto c = static_cast<unsigned char>(text[text.size() - back]);
        if (!isContinuation(c))
            return RULES[c].length > back ? text.size() - back : text.size();
    }
    return text.size();
}

void Utf8Validity::add(std::string_view piece) {
    if (!valid_)
        return;
    if (!pending_.empty()) {
        const std::size_t length = RULES[static_cast<unsigned char>(pending_[0])].length;
        const std::size_t taken = std::min(length - pending_.size(), piece.size());
        pending_.append(piece.substr(0, taken));
        piece.remove_prefix(taken);
        if (pending_.size() < length)
            return;
        valid_ = validSequenceLength(pending_, 0) == length;
        pending_.clear();
    }
    // A sequence that the piece cuts short waits for the rest of it.
    const std::size_t end = endOfWholeSequences(piece);
    valid_ = valid_ && isValidUtf8(piece.substr(0, end));
    pending_.assign(piece.substr(end));
}

namespace {

// A surrogate spelt as UTF-8 would spell any other value: one character that cannot be shown.
bool isSurrogate(std::string_view bytes) {
    return bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xED &&
           static_cast<unsigned char>(bytes[1]) >= 0xA0 &&
           isContinuation(static_cast<unsigned char>(bytes[1])) &&
           isContinuation(static_cast<unsigned char>(bytes[2]));
}

}  // namespace

std::string validUtf8Of(std::string_view text) {
    if (isValidUtf8(text))
        return std::string{text};
    std::string valid;
    valid.reserve(text.size() + text.size() / 2);
    std::size_t pos = 0;
    while (pos < text.size()) {
        const CodePoint c = decodeAt(text, pos);
        if (!c.valid && isSurrogate(text.substr(pos))) {
            valid += REPLACEMENT_CHARACTER;
            pos += 3;
            continue;
        }
        if (c.valid) {
            valid.append(text, pos, c.length);
        } else {
            valid += REPLACEMENT_CHARACTER;
        }
        pos += c.length;
    }
    return valid;
}

}  // namespace harumo
