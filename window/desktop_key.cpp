#include "window/desktop_key.h"

#include "window/main_window.h"
#include "window/tray_hider.h"

namespace harumo {

std::string trayTipWith(std::string_view keyText) {
    return std::string{TRAY_TIP} + " (" + std::string{keyText} + ")";
}

void DesktopKey::start(const KeySettings& settings) {
    pasteBack_ = settings.pasteBack;
    switch (settings.use) {
        case DesktopKeyUse::Off:
            return;
        case DesktopKeyUse::Unreadable:
            ui_.sayDesktopKeyProblem(DesktopKeyProblem::Unreadable, settings.written);
            return;
        case DesktopKeyUse::On:
            break;
    }
    switch (ui_.grabDesktopKey(settings.chord)) {
        case KeyGrab::Grabbed:
            ui_.setTrayTip(trayTipWith(keyChordText(settings.chord)));
            break;
        case KeyGrab::HeldElsewhere:
            ui_.sayDesktopKeyProblem(DesktopKeyProblem::HeldElsewhere,
                                     keyChordText(settings.chord));
            break;
        case KeyGrab::NotOffered:
            break;
        case KeyGrab::Asked:
            asked_ = settings.chord;
            break;
    }
}

void DesktopKey::onKeyBound(std::string_view desktopsWords) {
    if (!asked_) {
        return;
    }
    // The desktop may have let the user choose another key: its words say which.
    ui_.setTrayTip(
        trayTipWith(desktopsWords.empty() ? keyChordText(*asked_) : std::string{desktopsWords}));
    asked_.reset();
}

// The user declined the desktop's offer, or the desktop could not bind the key: the user has
// seen the desktop's own dialog, and a second start still brings the window.
void DesktopKey::onKeyRefused() {
    asked_.reset();
}

void DesktopKey::onDesktopKey() {
    if (mode_ == KeyMode::Summoned) {
        goBack(Paste::No);
        return;
    }
    if (window_.closed() || window_.askingQuestion()) {
        // The question is what the program shows until it is answered; a start again says so.
        static_cast<void>(window_.onShowRequest());
        return;
    }
    cameFrom_ = ui_.rememberKeyboardHolder();
    cameFromTray_ = window_.trayPlace() == WindowPlace::InTray;
    // The choice is open before the window is shown: a system may activate the window as it
    // shows it, and one that had the keyboard already gets no word of its coming.
    mode_ = KeyMode::Summoned;
    arrived_ = cameFrom_ == KeyboardHolder::ThisWindow;
    typeAhead_.reset();
    if (window_.onShowRequest() != ShowOutcome::Shown) {
        mode_ = KeyMode::Window;
        return;
    }
    ui_.takeKeyboardForChoice(lastChosen_);
}

void DesktopKey::onKeyboardCame() {
    arrived_ = true;
}

// A click into another program ends the choice; the window stays where it is now.
void DesktopKey::onKeyboardLeft() {
    if (mode_ == KeyMode::Summoned && arrived_) {
        mode_ = KeyMode::Window;
    }
}

void DesktopKey::onChooseSlot(SlotIndex n) {
    if (mode_ != KeyMode::Summoned) {
        return;
    }
    lastChosen_ = n;
    // A copy that failed has beeped; the window stays, to choose again or go back. A close that
    // came while the clipboard was waited for has ended the program meanwhile.
    if (!window_.onCopyClick(n).ok() || window_.closed()) {
        return;
    }
    goBack(pasteBack_ == PasteBack::On ? Paste::Yes : Paste::No);
}

void DesktopKey::onGoBack() {
    if (mode_ == KeyMode::Summoned) {
        goBack(Paste::No);
    }
}

std::optional<SlotIndex> DesktopKey::onTypeAhead(char32_t typed, SlotIndex focused,
                                                 TypeAhead::Clock::time_point at) {
    return typeAhead_.onCharacter(typed, at, window_.board(), focused);
}

void DesktopKey::goBack(Paste paste) {
    mode_ = KeyMode::Window;
    if (cameFromTray_ && window_.trayPlace() == WindowPlace::Shown) {
        window_.onTrayButtonClick();
    }
    if (cameFrom_ != KeyboardHolder::OtherProgram) {
        return;  // the keyboard stays: nobody else was typing
    }
    ui_.giveKeyboardBack();
    if (paste == Paste::Yes) {
        ui_.pasteWhenBack();
    }
}

}  // namespace harumo
