#include "window/slot_preview.h"
#include "store/line_break_at.h"

#include <algorithm>
#include <string>

#include "store/byte_scan.h"
#include "store/fill_in.h"
#include "store/utf8.h"
#include "window/ellipsis.h"

namespace harumo {

namespace {

// Walks the text once, never further than what is shown plus PREVIEW_COUNT_BYTES.
class PreviewWalk {
public:
    PreviewWalk(std::string_view text, const PreviewPhrases& phrases)
        : text_{text}, phrases_{phrases} {}

    void run(std::string& out) {
        std::size_t lines = 0;
        while (pos_ < text_.size() && lines < PREVIEW_LINES) {
            if (lines > 0) {
                out += '\n';
            }
            appendLine(out);
            ++lines;
            if (!skipRestOfLine()) {
                out += '\n';
                out += phrases_.textGoesOn;
                return;
            }
        }
        appendLinesLeftOut(out);
    }

private:
    // Up to PREVIEW_LINE_CHARS units of the line at pos_; a longer line keeps room for the "…".
    void appendLine(std::string& out) {
        std::string line;
        std::size_t units = 0;
        std::size_t cut = 0;  // bytes of line that leave room for the "…"
        while (pos_ < text_.size() && lineBreakAt(text_, pos_) == 0) {
            const CodePoint c = codePointAt(text_, pos_);
            std::string shown;
            std::size_t width = c.value >= 0x10000 ? 2 : 1;  // a surrogate pair in UTF-16
            if (c.value == '\t') {
                width = PREVIEW_TAB_STOP - units % PREVIEW_TAB_STOP;
                shown.assign(width, ' ');
            } else if (c.value < 0x20 || c.value == 0x7F) {
                shown = " ";  // a control character would cut or garble the tooltip
            } else {
                shown = c.valid ? text_.substr(pos_, c.length) : REPLACEMENT_CHARACTER;
            }
            if (units + width > PREVIEW_LINE_CHARS) {
                out += std::string_view{line}.substr(0, cut);
                out += ELLIPSIS;
                return;
            }
            line += shown;
            units += width;
            if (units < PREVIEW_LINE_CHARS) {
                cut = line.size();
            }
            pos_ += c.length;
        }
        out += line;
    }

    // Moves past the line break that ends the current line. False when the scan bound ran out
    // first, so that where the next line starts is not known.
    bool skipRestOfLine() {
        const std::string_view ahead = text_.substr(pos_, budget_);
        const std::size_t at = findLineBreak(ahead, 0);
        if (at == ahead.size()) {
            budget_ -= ahead.size();
            pos_ += ahead.size();
            return pos_ == text_.size();
        }
        budget_ -= at;
        pos_ += at;
        pos_ += lineBreakAt(text_, pos_);
        return true;
    }

    void appendLinesLeftOut(std::string& out) const {
        if (pos_ >= text_.size()) {
            return;
        }
        const std::string_view ahead = text_.substr(pos_, budget_);
        std::size_t lines = 1;  // the one that starts at pos_
        for (std::size_t at = findLineBreak(ahead, 0); at < ahead.size();
             at = findLineBreak(ahead, at)) {
            at += lineBreakAt(ahead, at);
            // A break at the very end ends the last line; no line follows it.
            if (pos_ + at < text_.size()) {
                ++lines;
            }
        }
        const bool counted = pos_ + ahead.size() == text_.size();
        out += '\n';
        out += fillIn(counted ? phrases_.moreLines : phrases_.atLeastMoreLines,
                      {std::to_string(lines)});
    }

    std::string_view text_;
    const PreviewPhrases& phrases_;
    std::size_t pos_ = 0;
    std::size_t budget_ = PREVIEW_COUNT_BYTES;
};

}  // namespace

std::string slotPreview(std::string_view text, LockState state, const PreviewPhrases& phrases) {
    std::string out;
    if (state != LockState::Unlocked) {
        out += phrases.locked;
        out += '\n';
    }
    if (text.empty()) {
        out += phrases.empty;
        return out;
    }
    PreviewWalk{text, phrases}.run(out);
    return out;
}

}  // namespace harumo
