#include "store/utf8.h"

#include <cstring>

namespace harumo {

namespace {

constexpr bool isContinuation(unsigned char c) { return (c & 0xC0u) == 0x80u; }

CodePoint invalid() { return CodePoint{U'\uFFFD', 1, false}; }

// The bounds of the second byte, which rule out overlong forms, surrogates and values above
// U+10FFFF in one check.
struct LeadRule {
    std::size_t length;
    unsigned char secondMin;
    unsigned char secondMax;
    char32_t bits;
};

LeadRule ruleOf(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return {2, 0x80, 0xBF, lead & 0x1Fu};
    if (lead == 0xE0) return {3, 0xA0, 0xBF, lead & 0x0Fu};
    if (lead == 0xED) return {3, 0x80, 0x9F, lead & 0x0Fu};
    if (lead >= 0xE1 && lead <= 0xEF) return {3, 0x80, 0xBF, lead & 0x0Fu};
    if (lead == 0xF0) return {4, 0x90, 0xBF, lead & 0x07u};
    if (lead >= 0xF1 && lead <= 0xF3) return {4, 0x80, 0xBF, lead & 0x07u};
    if (lead == 0xF4) return {4, 0x80, 0x8F, lead & 0x07u};
    return {0, 0, 0, 0};
}

}  // namespace

CodePoint codePointAt(std::string_view text, std::size_t pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) return CodePoint{lead, 1, true};
    const LeadRule rule = ruleOf(lead);
    if (rule.length == 0 || text.size() - pos < rule.length) return invalid();
    const auto second = static_cast<unsigned char>(text[pos + 1]);
    if (second < rule.secondMin || second > rule.secondMax) return invalid();
    char32_t value = (rule.bits << 6) | (second & 0x3Fu);
    for (std::size_t i = 2; i < rule.length; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if (!isContinuation(next)) return invalid();
        value = (value << 6) | (next & 0x3Fu);
    }
    return CodePoint{value, rule.length, true};
}

bool isValidUtf8(std::string_view text) {
    std::size_t pos = 0;
    const std::size_t size = text.size();
    while (pos < size) {
        // Long values are mostly ASCII: test eight bytes at a time.
        while (size - pos >= 8) {
            std::uint64_t word;
            std::memcpy(&word, text.data() + pos, sizeof word);
            if ((word & 0x8080808080808080ull) != 0) break;
            pos += 8;
        }
        if (pos >= size) break;
        const CodePoint c = codePointAt(text, pos);
        if (!c.valid) return false;
        pos += c.length;
    }
    return true;
}

}  // namespace harumo
