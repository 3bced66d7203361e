#include <algorithm>
#include <cstddef>

#include "store/line_break_at.h"
#include "store/slot_board.h"
#include "store/utf8.h"

namespace harumo {

namespace {

constexpr std::string_view LINE_BREAK_MARK = " ... ";

}  // namespace

// Walks only as far as the label reaches, so a long text costs no more than a short one.
std::string slotLabel(std::string_view text) {
    std::string label;
    std::size_t units = 0;
    std::size_t pos = 0;
    while (pos < text.size() && units < LABEL_CHARS) {
        if (const std::size_t breakLength = lineBreakAt(text, pos); breakLength > 0) {
            const std::size_t taken = std::min(LINE_BREAK_MARK.size(), LABEL_CHARS - units);
            label += LINE_BREAK_MARK.substr(0, taken);
            units += taken;
            pos += breakLength;
            continue;
        }
        const CodePoint c = codePointAt(text, pos);
        const std::size_t width = c.value >= 0x10000 ? 2 : 1;  // a surrogate pair in UTF-16
        if (units + width > LABEL_CHARS)
            break;
        label += c.valid ? text.substr(pos, c.length) : REPLACEMENT_CHARACTER;
        units += width;
        pos += c.length;
    }
    return label;
}

}  // namespace harumo
