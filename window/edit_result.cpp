#include "window/edit_result.h"
#include "store/line_break_at.h"

#include <array>
#include <cstddef>

namespace harumo {

namespace {

// Calls line(piece) for each run of text between line breaks, and brk() for each break.
template <typename Line, typename Break>
void splitLines(std::string_view text, Line line, Break brk) {
    std::size_t start = 0;
    std::size_t pos = text.find_first_of("\r\n");
    while (pos != std::string_view::npos) {
        line(text.substr(start, pos - start));
        const std::size_t length = lineBreakAt(text, pos);
        brk(text.substr(pos, length));
        start = pos + length;
        pos = text.find_first_of("\r\n", start);
    }
    line(text.substr(start));
}

std::string_view mostUsedBreak(std::string_view text, PlatformBreak platform) {
    constexpr std::array<std::string_view, 3> BREAKS = {"\r\n", "\n", "\r"};
    std::array<std::size_t, 3> counts{};
    splitLines(
        text, [](std::string_view) {},
        [&](std::string_view brk) {
            for (std::size_t b = 0; b < BREAKS.size(); ++b) {
                if (brk == BREAKS[b]) {
                    ++counts[b];
                }
            }
        });
    std::size_t best = 0;
    for (std::size_t b = 1; b < BREAKS.size(); ++b) {
        if (counts[b] > counts[best]) {
            best = b;
        }
    }
    if (counts[best] == 0) {
        return platform == PlatformBreak::CrLf ? BREAKS[0] : BREAKS[1];
    }
    return BREAKS[best];
}

std::string withBreak(std::string_view text, std::string_view lineBreak) {
    std::string out;
    out.reserve(text.size());
    splitLines(
        text, [&](std::string_view piece) { out += piece; },
        [&](std::string_view) { out += lineBreak; });
    return out;
}

// Whether both hold the same lines, whatever breaks them.
bool sameLines(std::string_view a, std::string_view b) {
    std::size_t pa = 0;
    std::size_t pb = 0;
    while (pa < a.size() && pb < b.size()) {
        const std::size_t ba = lineBreakAt(a, pa);
        const std::size_t bb = lineBreakAt(b, pb);
        if ((ba == 0) != (bb == 0)) {
            return false;
        }
        if (ba == 0 && a[pa] != b[pb]) {
            return false;
        }
        pa += ba == 0 ? 1 : ba;
        pb += bb == 0 ? 1 : bb;
    }
    return pa == a.size() && pb == b.size();
}

}  // namespace

std::optional<std::string> editResult(std::string_view original, std::string_view edited,
                                      PlatformBreak platform) {
    if (sameLines(original, edited)) {
        return std::nullopt;
    }
    return withBreak(edited, mostUsedBreak(original, platform));
}

}  // namespace harumo
