#include "store/code_page_forms.h"

#include <cstring>

namespace harumo {

namespace {

constexpr std::uint32_t ONE_BYTE = 1u << 16;
constexpr std::uint32_t TWO_BYTES = 2u << 16;
constexpr char16_t REPLACEMENT = u'\uFFFD';

bool continuation(unsigned char byte) {
    return (byte & 0xC0u) == 0x80u;
}

}  // namespace

std::optional<CodePageForms> CodePageForms::learn(std::u16string_view units, std::string_view ansi,
                                                  std::u16string_view back,
                                                  const std::array<bool, 256>& leads) {
    if (back.size() != units.size()) {
        return std::nullopt;
    }
    CodePageForms forms;
    std::size_t pos = 0;
    for (std::size_t n = 0; n < units.size(); ++n) {
        if (pos >= ansi.size()) {
            return std::nullopt;
        }
        const auto lead = static_cast<unsigned char>(ansi[pos]);
        std::uint32_t form = ONE_BYTE | lead;
        ++pos;
        if (leads[lead]) {
            if (pos >= ansi.size()) {
                return std::nullopt;
            }
            form = TWO_BYTES | (std::uint32_t{lead} << 8) | static_cast<unsigned char>(ansi[pos]);
            ++pos;
        }
        if (back[n] == units[n]) {
            forms.forms_[units[n]] = form;
        }
    }
    if (pos != ansi.size() || forms.forms_[REPLACEMENT] != 0) {
        return std::nullopt;
    }
    for (std::uint32_t ascii = 0; ascii < 0x80; ++ascii) {
        if (forms.forms_[ascii] != (ONE_BYTE | ascii)) {
            return std::nullopt;
        }
    }
    return forms;
}

// A form is never longer than the character's UTF-8, so the room for utf8 holds it. ASCII, which
// every such code page keeps as it is, goes eight bytes at a time.
bool CodePageForms::append(std::string_view utf8, std::string& out) const {
    constexpr std::uint64_t HIGHS = 0x8080808080808080ull;
    const std::size_t start = out.size();
    out.resize(start + utf8.size());
    char* put = out.data() + start;
    const auto* in = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t size = utf8.size();
    std::size_t pos = 0;
    while (pos < size) {
        if (size - pos >= 8) {
            std::uint64_t word;
            std::memcpy(&word, in + pos, 8);
            if ((word & HIGHS) == 0) {
                std::memcpy(put, &word, 8);
                put += 8;
                pos += 8;
                continue;
            }
        }
        const unsigned lead = in[pos];
        if (lead < 0x80) {
            *put++ = static_cast<char>(lead);
            ++pos;
            continue;
        }
        std::uint32_t form = 0;
        if (lead >= 0xC2 && lead < 0xE0 && size - pos >= 2 && continuation(in[pos + 1])) {
            form = forms_[((lead & 0x1Fu) << 6) | (in[pos + 1] & 0x3Fu)];
            pos += 2;
        } else if (lead >= 0xE0 && lead < 0xF0 && size - pos >= 3 && continuation(in[pos + 1]) &&
                   continuation(in[pos + 2])) {
            const std::uint32_t unit =
                ((lead & 0x0Fu) << 12) | ((in[pos + 1] & 0x3Fu) << 6) | (in[pos + 2] & 0x3Fu);
            // An overlong form and a surrogate are no UTF-8.
            if (unit >= 0x800 && (unit < 0xD800 || unit >= 0xE000)) {
                form = forms_[unit];
            }
            pos += 3;
        }
        // Four bytes stand for a character beyond the basic plane, which has no form.
        if (form == 0) {
            out.resize(start);
            return false;
        }
        if (form >= TWO_BYTES) {
            *put++ = static_cast<char>(form >> 8);
        }
        *put++ = static_cast<char>(form);
    }
    out.resize(static_cast<std::size_t>(put - out.data()));
    return true;
}

}  // namespace harumo
