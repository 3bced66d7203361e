#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "store/slot_board.h"
#include "window/key_map.h"
#include "window/key_settings.h"
#include "window/type_ahead.h"

namespace harumo {

class MainWindow;

enum class KeyGrab {
    Grabbed,
    HeldElsewhere,  // another program has the key for itself
    NotOffered,     // the desktop gives no program keys of its own (Wayland without a portal)
    Asked,          // the desktop answers later: DesktopKey::onKeyBound or onKeyRefused
};

enum class KeyboardHolder {
    OtherProgram,
    ThisWindow,
    Nobody,  // no program had the keyboard: there is none to give it back to
};

enum class DesktopKeyProblem {
    HeldElsewhere,  // the key is another program's
    Unreadable,     // date.ini names no key this program knows
};

// What the desktop key asks of a toolkit. The rules are DesktopKey's; the toolkit grabs the key,
// moves the keyboard, sends the paste and says what happened.
class DesktopKeyUi {
public:
    // From now on the chord calls DesktopKey::onDesktopKey, whichever program has the keyboard.
    virtual KeyGrab grabDesktopKey(const KeyChord& chord) = 0;
    virtual void setTrayTip(std::string_view tip) = 0;
    // Once, in the note beside the window; the program runs on.
    virtual void sayDesktopKeyProblem(DesktopKeyProblem problem, std::string_view key) = 0;
    // Who has the keyboard now; a program other than this one is remembered to give it back to.
    virtual KeyboardHolder rememberKeyboardHolder() = 0;
    // The window, just brought to the front, takes the keyboard as the key press allows it, with
    // row n's copy button focused and its preview shown while it has the focus.
    virtual void takeKeyboardForChoice(SlotIndex n) = 0;
    virtual void giveKeyboardBack() = 0;  // to the program remembered
    // Ctrl+V, once the program remembered has the keyboard again; never to this program.
    virtual void pasteWhenBack() = 0;

protected:
    ~DesktopKeyUi() = default;
};

// The tray icon's tooltip, which names the desktop key.
std::string trayTipWith(std::string_view keyText);

// A key of the whole desktop brings the window with the keyboard, to choose a slot whose text
// then goes where the user was typing. Pressed again, or Escape, sends the window back.
class DesktopKey {
public:
    DesktopKey(MainWindow& window, DesktopKeyUi& ui) : window_{window}, ui_{ui} {}

    // After the load: grabs the key that date.ini names, or the default.
    void start(const KeySettings& settings);

    void onDesktopKey();
    // The desktop's answer to a key asked for: bound, with the desktop's own words for the key
    // the user will press (empty when it gave none), or not.
    void onKeyBound(std::string_view desktopsWords);
    void onKeyRefused();
    void onKeyboardCame();  // the window became the active one
    void onKeyboardLeft();  // the user went on to another program

    // The slot's text goes onto the clipboard and the window back where it came from; then the
    // text is pasted into the program the user came from, unless date.ini says PasteBack=0.
    void onChooseSlot(SlotIndex n);
    void onGoBack();
    // The row the typed character leads to, if any.
    std::optional<SlotIndex> onTypeAhead(char32_t typed, SlotIndex focused,
                                         TypeAhead::Clock::time_point at);

    KeyMode mode() const { return mode_; }
    // While the choice is open and the window has the keyboard, the focused slot's text is what
    // the user looks for: its preview shows below its copy button.
    bool previewsFocus() const { return mode_ == KeyMode::Summoned && arrived_; }

private:
    enum class Paste { Yes, No };
    void goBack(Paste paste);

    MainWindow& window_;
    DesktopKeyUi& ui_;
    PasteBack pasteBack_ = PasteBack::On;
    std::optional<KeyChord> asked_;  // the key asked of the desktop, until it answers
    KeyMode mode_ = KeyMode::Window;
    bool cameFromTray_ = false;
    bool arrived_ = false;  // the window has had the keyboard since the key brought it
    KeyboardHolder cameFrom_ = KeyboardHolder::Nobody;
    SlotIndex lastChosen_ = 0;
    TypeAhead typeAhead_;
};

}  // namespace harumo
