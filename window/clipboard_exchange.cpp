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

ClipboardExchange::ClipboardExchange(ClipboardUi& ui, BoardChanges& changes)
    : ui_{ui}, changes_{changes} {
}

Result ClipboardExchange::onCopyClick(SlotIndex n) {
    Result put = ui_.putClipboardText(changes_.board().sharedText(n));
    if (!put.ok()) {
        ui_.beep();
    }
    return put;
}

void ClipboardExchange::onPasteClick(SlotIndex n) {
    // The button of a locked row is disabled; a click that slips through still must not
    // overwrite a slot the user protected.
    if (!changes_.board().pasteAllowed(n)) {
        return;
    }
    pendingPaste_ = n;
    ClipboardRead read = ui_.getClipboardText();
    if (pendingPaste_ != n) {
        return;  // already finished, by a close that could not wait for it
    }
    pendingPaste_.reset();
    takeText(ChangeKind::Paste, n, std::move(read));
}

void ClipboardExchange::finishPendingPaste(std::optional<ClipboardRead> read) {
    const std::optional<SlotIndex> n = std::exchange(pendingPaste_, std::nullopt);
    if (n && read) {
        takeText(ChangeKind::Paste, *n, std::move(*read));
    }
}

void ClipboardExchange::takeText(ChangeKind kind, SlotIndex n, ClipboardRead read) {
    if (pasteEffectOf(read.outcome) == PasteEffect::KeepSlot ||
        !changes_.setText(kind, n, pastedText(std::move(read.text)))) {
        ui_.beep();
    }
}

}  // namespace harumo
