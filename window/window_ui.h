#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/result.h"
#include "store/slot_board.h"
#include "window/accessible_names.h"
#include "window/button_tips.h"
#include "window/slot_preview.h"
#include "window/window_position.h"

namespace harumo {

// What one row of the window shows, and what a screen reader says of it. Built from the board by
// MainWindow::paintRow: a toolkit only puts it on its controls. Line breaks are "\n".
struct RowLook {
    std::string flag;      // ComC's caption
    Colorref color;        // back colour of ComC, Command1 and ComP
    bool pasteEnabled;     // ComP enabled
    std::string label;     // Command1's caption
    RowNames names;        // the accessible names of the row and its three buttons
    std::string preview;   // Command1's accessible description: the slot's first lines
    std::string copyTip;   // Command1's tooltip: what a click does, then the preview
    std::string pasteTip;  // ComP's tooltip: what a press does, or that the slot is locked
    bool operator==(const RowLook&) const = default;
};

// The words of a row in the user's language, which a toolkit's translations give.
struct RowWording {
    NamePhrases names;
    PreviewPhrases preview;
    TipPhrases tips;
};

enum class Topmost { On, Off };

struct ClipboardRead {
    // What a toolkit found when it asked for the clipboard's text. What a paste does with each
    // is decided once, in ClipboardExchange.
    enum class Outcome {
        Text,         // text arrived (possibly empty)
        NoText,       // the clipboard holds no text at all (a picture, files, nothing)
        Unavailable,  // the clipboard could not be opened: held by another program
        Refused,      // the owner offered text and then did not hand it over, or went away
        TimedOut,     // the owner stopped answering
        NotText,      // what arrived was of a type that is not text
        OutOfMemory,  // the text was too large to take in
    };
    Outcome outcome;
    std::string text;  // UTF-8; set only for Outcome::Text
};

enum class TrayIcon { Shown, NotShown };

enum class SaveFailureChoice { TryAgain, SaveElsewhere, QuitWithoutSaving, KeepRunning };
// The way a failed save can still succeed: again to its own file or to another one, or only to
// another one, where the file is refused for good (it could not be read at start, so it must not
// be replaced).
enum class SaveRetry { TryAgain, SaveElsewhere };
enum class LoadFailureChoice { TryAgain, GoOnEmpty };

// The requests the window's behaviour makes of a toolkit. Each toolkit builds the controls in its
// own constructor and forwards their events to MainWindow; this is the way back. Texts are UTF-8.
class WindowUi {
public:
    virtual void showRow(SlotIndex n, const RowLook& look) = 0;
    virtual const RowWording& rowWording() = 0;
    virtual void setTitle(std::string_view title) = 0;
    virtual void setTopmost(Topmost topmost) = 0;

    // Empties the clipboard first. The text is the slot's own: a toolkit that can hand out the
    // board's bytes keeps it instead of a copy.
    virtual Result putClipboardText(SlotBoard::SharedText text) = 0;
    virtual ClipboardRead getClipboardText() = 0;

    virtual void hideWindow() = 0;
    virtual void showWindow() = 0;
    virtual void raiseWindow() = 0;       // above the others, with the keyboard focus
    virtual TrayIcon showTrayIcon() = 0;  // NotShown where the desktop has no tray
    virtual void removeTrayIcon() = 0;    // harmless when no icon is shown
    // Whether the tray shows the icon by now: a tray can take an icon and never show it.
    virtual TrayIcon trayIconDocked() = 0;
    // Starts, or starts again, the one timer after which MainWindow::onTrayIconCheck() runs.
    virtual void startTrayIconCheck(std::chrono::milliseconds delay) = 0;

    // Where the window's frame is, in pixels at 96 dots per inch on the virtual screen; nothing
    // where the desktop does not say (Wayland).
    virtual std::optional<WindowPosition> windowPosition() = 0;
    virtual int windowWidth() = 0;  // of the frame, in the same pixels
    // The screens' areas for windows now, in the same pixels.
    virtual std::vector<ScreenRect> screens() = 0;
    virtual void moveWindow(WindowPosition position) = 0;

    virtual void beep() = 0;
    virtual void runPendingEvents() = 0;  // one pass of the event queue

    // The slot file exists but could not be read at start: try again, or go on with empty slots.
    virtual LoadFailureChoice askAfterFailedLoad(std::string_view path,
                                                 std::string_view reason) = 0;
    // A save failed and a person is there to answer. Offers retry, quitting without saving and
    // keeping the program running.
    virtual SaveFailureChoice askAfterFailedSave(std::string_view path, std::string_view reason,
                                                 SaveRetry retry) = 0;
    // The standard dialog for a file to save the slots to instead; nothing when cancelled.
    virtual std::optional<std::filesystem::path> askOtherSlotFile() = 0;
    // The program is ending while one of the questions above is open: close it unanswered.
    virtual void abandonQuestion() = 0;
    // The user started the program again while one of them is open: it comes to the front, as
    // the window would, since it may have gone behind other programs' windows.
    virtual void raiseQuestion() = 0;
    // A save in the background failed: say so without a question and without stopping anyone.
    virtual void showSaveProblem(std::string_view path, std::string_view reason) = 0;
    // A save failed where nobody can be asked (a signal, the end of the session).
    virtual void reportOnConsole(std::string_view message) = 0;

    // Calls MainWindow::onSaveTimer once, after the delay; a new request replaces a running one.
    virtual void startSaveTimer(std::chrono::milliseconds delay) = 0;
    // Called on the thread of a background save when it is done: has MainWindow::onSaveFinished
    // run on the window's own thread. Must be safe to call from any thread.
    virtual void postSaveFinished() = 0;

protected:
    ~WindowUi() = default;
};

}  // namespace harumo
