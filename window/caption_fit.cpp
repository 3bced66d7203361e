#include "window/caption_fit.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "store/utf8.h"
#include "window/ellipsis.h"

namespace harumo {

namespace {

// Where each character of the caption ends, in bytes.
std::vector<std::size_t> characterEnds(std::string_view text) {
    std::vector<std::size_t> ends;
    for (std::size_t pos = 0; pos < text.size();) {
        pos += codePointAt(text, pos).length;
        ends.push_back(pos);
    }
    return ends;
}

// The longest beginning that fits lies between a count known to fit and one known not to; the
// guess is where the room falls on the line between their widths, as a text's width grows about
// as its characters do.
std::size_t interpolated(std::size_t fits, int fitsWidth, std::size_t over, int overWidth,
                         int room) {
    if (overWidth <= fitsWidth) {
        return fits + (over - fits) / 2;
    }
    const std::int64_t step = static_cast<std::int64_t>(room - fitsWidth) *
                              static_cast<std::int64_t>(over - fits) / (overWidth - fitsWidth);
    return fits + static_cast<std::size_t>(std::clamp<std::int64_t>(
                      step, 1, static_cast<std::int64_t>(over - fits) - 1));
}

}  // namespace

ShownCaption fitCaption(std::string_view caption, int room, const MeasureText& measure) {
    const int whole = measure(caption);
    if (whole <= room) {
        return {std::string{caption}, CaptionAlign::Center};
    }
    const std::vector<std::size_t> ends = characterEnds(caption);
    const auto kept = [&](std::size_t count) {
        std::string_view part = caption.substr(0, ends[count - 1]);
        while (!part.empty() && part.back() == ' ') {
            part.remove_suffix(1);  // "ab …" says no more than "ab…" and takes more room
        }
        return part;
    };
    const auto shown = [&](std::size_t count) {
        return std::string{kept(count)} + std::string{ELLIPSIS};
    };
    // A longer beginning never takes less room. Each measure lays the text out anew, which is
    // most of what a start spends on its captions, so the longest that fits is found from guesses
    // on the widths measured so far, mostly in two measures; when two guesses in a row fall on
    // the same side, the next one halves what is left, so that an uneven text takes at most
    // about three times the measures that halving alone would.
    const int ellipsis = measure(ELLIPSIS);
    std::size_t fits = 0;  // the most characters known to fit; none yet
    int fitsWidth = ellipsis;
    std::size_t over = ends.size();  // the fewest known not to
    int overWidth = whole + ellipsis;
    std::optional<bool> lastFitted;
    bool halveNext = false;
    while (over - fits > 1) {
        const std::size_t guess = halveNext ? fits + (over - fits) / 2
                                            : interpolated(fits, fitsWidth, over, overWidth, room);
        const int width = measure(shown(guess));
        const bool fitted = width <= room;
        halveNext = !halveNext && lastFitted == fitted;
        lastFitted = fitted;
        if (fitted) {
            fits = guess;
            fitsWidth = width;
        } else {
            over = guess;
            overWidth = width;
        }
    }
    if (fits == 0 || kept(fits).empty()) {
        return {std::string{ELLIPSIS}, CaptionAlign::Center};
    }
    return {shown(fits), CaptionAlign::Center};
}

}  // namespace harumo
