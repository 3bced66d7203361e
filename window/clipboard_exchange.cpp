#include "window/clipboard_exchange.h"

#include <utility>

namespace harumo {

namespace {

enum class PasteEffect { ReplaceSlot, KeepSlot };

// No text that arrived is no reason to empty a slot: that would cost the user a text for a
// picture, a silent owner or a failed transfer alike.
PasteEffect pasteEffectOf(ClipboardRead::Outcome outcome) {
    using Outcome = ClipboardRead::Outcome;
    switch (outcome) {
        case Outcome::Text:
            return PasteEffect::ReplaceSlot;
        case Outcome::NoText:
        case Outcome::Unavailable:
        case Outcome::Refused:
        case Outcome::TimedOut:
        case Outcome::NotText:
        case Outcome::OutOfMemory:
            return PasteEffect::KeepSlot;
    }
    return PasteEffect::KeepSlot;
}

// What the row shows is what survives a restart.
std::string pastedText(std::string text) {
    if (const auto nul = text.find('\0'); nul != std::string::npos) {
        text.resize(nul);
    }
    return text;
}

}  // namespace

ClipboardExchange::ClipboardExchange(WindowUi& ui, SlotBoard& board, PaintRow paintRow)
    : ui_{ui}, board_{board}, paintRow_{std::move(paintRow)} {
}

void ClipboardExchange::onCopyClick(SlotIndex n) {
    const Result put = ui_.putClipboardText(board_.sharedText(n));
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
    if (pasteEffectOf(read.outcome) == PasteEffect::KeepSlot) {
        ui_.beep();
        return;
    }
    board_.setText(n, pastedText(std::move(read.text)));
    paintRow_(n);
}

}  // namespace harumo
