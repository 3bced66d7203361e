#include "window/clipboard_exchange.h"

#include <utility>

namespace harumo {

ClipboardExchange::ClipboardExchange(WindowUi& ui, SlotBoard& board, PaintRow paintRow)
    : ui_{ui}, board_{board}, paintRow_{std::move(paintRow)} {
}

void ClipboardExchange::onCopyClick(SlotIndex n) {
    const Result put = ui_.putClipboardText(board_.text(n));
    if (!put.ok()) {
        ui_.beep();
    }
}

void ClipboardExchange::onPasteClick(SlotIndex n) {
    // The button of a locked row is disabled; a click that slips through still must not
    // overwrite a slot the user protected.
    if (!board_.pasteAllowed(n)) {
        return;
    }
    ClipboardRead read = ui_.getClipboardText();
    switch (read.outcome) {
        case ClipboardRead::Outcome::Text:
            board_.setText(n, std::move(read.text));
            break;
        case ClipboardRead::Outcome::NoText:
            board_.setText(n, {});
            break;
        case ClipboardRead::Outcome::Unavailable:
            // Emptying the slot because another program held the clipboard would lose the text.
            ui_.beep();
            return;
    }
    paintRow_(n);
}

}  // namespace harumo
