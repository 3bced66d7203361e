#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "store/slot_board.h"

namespace harumo {

inline constexpr std::size_t PREVIEW_LINES = 12;
inline constexpr std::size_t PREVIEW_LINE_CHARS = 80;  // UTF-16 code units, the "…" included
inline constexpr std::size_t PREVIEW_TAB_STOP = 4;
// Beyond what is shown, the preview looks this far for the lines it does not show, so that a
// 10 MB slot costs what a short one does. A text that goes on further is said to go on.
inline constexpr std::size_t PREVIEW_COUNT_BYTES = std::size_t{64} * 1024;

// The preview's words in the user's language. "%1" stands for a number of lines.
struct PreviewPhrases {
    std::string empty;             // the whole preview of an empty slot
    std::string locked;            // the first line of a locked slot's preview
    std::string moreLines;         // the last line, when lines are left out: "%1 more lines"
    std::string atLeastMoreLines;  // the same, counting stopped at the bound: "%1 or more ..."
    std::string textGoesOn;        // counting stopped before it met another line
};

// What the copy button's tooltip and its description to a screen reader say about a slot: its
// first lines, each cut with "…", line breaks as line breaks ("\n"), tabs as spaces, and how
// many lines are left out. Text is UTF-8, so is the preview.
std::string slotPreview(std::string_view text, LockState state, const PreviewPhrases& phrases);

}  // namespace harumo
