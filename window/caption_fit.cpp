#include "window/caption_fit.h"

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

}  // namespace

ShownCaption fitCaption(std::string_view caption, int room, const MeasureText& measure) {
    if (measure(caption) <= room) {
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
    // A longer beginning never takes less room, so the longest that fits is found by halving:
    // each measure lays the text out anew, which is most of what a start spends on its captions.
    std::size_t fits = 0;            // the most characters known to fit; none yet
    std::size_t over = ends.size();  // the fewest known not to
    while (over - fits > 1) {
        const std::size_t middle = fits + (over - fits) / 2;
        if (measure(shown(middle)) <= room) {
            fits = middle;
        } else {
            over = middle;
        }
    }
    if (fits == 0 || kept(fits).empty()) {
        return {std::string{ELLIPSIS}, CaptionAlign::Center};
    }
    return {shown(fits), CaptionAlign::Center};
}

}  // namespace harumo
