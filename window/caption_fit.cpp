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
    // Captions are a label's fifteen characters: trying each length from the longest is cheap.
    for (auto count = ends.size(); count-- > 1;) {
        std::string_view kept = caption.substr(0, ends[count - 1]);
        while (!kept.empty() && kept.back() == ' ') {
            kept.remove_suffix(1);  // "ab …" says no more than "ab…" and takes more room
        }
        std::string shown = std::string{kept} + std::string{ELLIPSIS};
        if (!kept.empty() && measure(shown) <= room) {
            return {std::move(shown), CaptionAlign::Center};
        }
    }
    return {std::string{ELLIPSIS}, CaptionAlign::Center};
}

}  // namespace harumo
