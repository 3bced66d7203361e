#include "window/row_menu.h"

#include "store/utf8.h"
#include "window/ellipsis.h"

namespace harumo {

namespace {

std::optional<StepName> nameOf(const HistoryStep* step) {
    if (step == nullptr) {
        return std::nullopt;
    }
    return StepName{step->kind, step->slot};
}

}  // namespace

std::string_view menuKeysOf(RowMenuItem item) {
    switch (item) {
        case RowMenuItem::Edit:
            return "F2";
        case RowMenuItem::Clear:
            return "Del";
        case RowMenuItem::Undo:
            return "Ctrl+Z";
        case RowMenuItem::Redo:
            return "Ctrl+Shift+Z";
        case RowMenuItem::MoveUp:
            return "Ctrl+Up";
        case RowMenuItem::MoveDown:
            return "Ctrl+Down";
        default:
            return {};
    }
}

RowMenu rowMenuOf(const SlotBoard& board, const BoardHistory& history, SlotIndex n,
                  const PreviewPhrases& phrases) {
    RowMenu menu;
    menu.row = n;
    menu.lock = board.lockState(n);
    menu.canEdit = board.pasteAllowed(n);
    menu.canClear = menu.canEdit && !board.text(n).empty();
    menu.undo = nameOf(history.nextUndo());
    menu.redo = nameOf(history.nextRedo());
    for (const SlotBoard::SharedText& text : history.earlierTexts(n)) {
        // The text itself is previewed, whatever the slot's lock: it is not locked anywhere.
        menu.earlier.push_back(
            EarlierEntry{earlierCaption(*text), slotPreview(*text, LockState::Unlocked, phrases)});
    }
    menu.canMoveUp = n > 0;
    menu.canMoveDown = n + 1 < SLOT_COUNT;
    menu.canForget = !menu.earlier.empty();
    return menu;
}

std::string earlierCaption(std::string_view text) {
    const std::size_t end = text.find_first_of("\r\n");
    const std::string_view line = text.substr(0, end);
    std::string caption;
    std::size_t units = 0;
    std::size_t pos = 0;
    std::size_t cut = 0;  // bytes of caption that leave room for the "…"
    while (pos < line.size()) {
        const CodePoint c = codePointAt(line, pos);
        const std::size_t width = c.value >= 0x10000 ? 2 : 1;  // a surrogate pair in UTF-16
        if (units + width > EARLIER_CAPTION_CHARS) {
            caption.resize(cut);
            caption += ELLIPSIS;
            return caption;
        }
        if (units + width <= EARLIER_CAPTION_CHARS - 1) {
            cut = caption.size() + (c.valid ? c.length : REPLACEMENT_CHARACTER.size());
        }
        if (c.value == '\t') {
            caption += ' ';
        } else {
            caption += c.valid ? line.substr(pos, c.length) : REPLACEMENT_CHARACTER;
        }
        units += width;
        pos += c.length;
    }
    if (end != std::string_view::npos) {
        caption += ELLIPSIS;
    }
    return caption;
}

}  // namespace harumo
