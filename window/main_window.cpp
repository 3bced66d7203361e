#include "window/main_window.h"

#include <string>
#include <utility>

#include "store/display_path.h"

namespace harumo {

std::string unsavedSlotsReport(std::string_view path, std::string_view reason) {
    return "harumo: the slots were not saved to " + std::string{path} + ": " + std::string{reason};
}

MainWindow::MainWindow(WindowUi& ui, SlotFile file)
    : ui_{ui},
      file_{std::move(file)},
      clipboard_{ui, board_, [this](SlotIndex n) { paintRow(n); }},
      hints_{ui},
      tray_{ui} {
}

void MainWindow::onLoad() {
    ui_.setTopmost(Topmost::On);
    // A file that exists but cannot be read leaves the board empty; saving then refuses to
    // replace it and says why, so the user hears of it at close, when it matters.
    static_cast<void>(file_.loadSlots(board_));
    for (SlotIndex n = 0; n < SLOT_COUNT; ++n) {
        paintRow(n);
    }
}

AfterClose MainWindow::onCloseRequest(CloseOrigin origin) {
    if (closed_) {
        return AfterClose::Quit;
    }
    if (asking_) {
        return onCloseRequestWhileAsking(origin);
    }
    tray_.onClose();
    ui_.setTopmost(Topmost::Off);
    const AfterClose after = saveUntilSettled(origin);
    switch (after) {
        case AfterClose::Quit:
            closed_ = true;
            break;
        case AfterClose::KeepRunning:
            ui_.setTopmost(Topmost::On);
            tray_.onCloseCancelled();
            break;
    }
    return after;
}

// The question about a failed save runs the toolkit's event loop, which can hand over another
// close request. One that nobody can wait for ends the program now, without saving again.
AfterClose MainWindow::onCloseRequestWhileAsking(CloseOrigin origin) {
    switch (origin) {
        case CloseOrigin::User:
            return AfterClose::KeepRunning;  // the question on the screen already answers it
        case CloseOrigin::Signal:
        case CloseOrigin::SessionEnd:
            break;
    }
    ui_.reportOnConsole(unsavedReport_);
    closed_ = true;
    return AfterClose::Quit;
}

AfterClose MainWindow::saveUntilSettled(CloseOrigin origin) {
    for (;;) {
        const Result saved = file_.saveSlots(board_);
        if (saved.ok()) {
            return AfterClose::Quit;
        }
        const std::string path = displayPath(file_.path());
        switch (origin) {
            case CloseOrigin::User:
                break;
            case CloseOrigin::Signal:
            case CloseOrigin::SessionEnd:
                ui_.reportOnConsole(unsavedSlotsReport(path, saved.reason()));
                return AfterClose::Quit;
        }
        unsavedReport_ = unsavedSlotsReport(path, saved.reason());
        asking_ = true;
        const SaveFailureChoice choice = ui_.askAfterFailedSave(path, saved.reason());
        asking_ = false;
        if (closed_) {
            return AfterClose::Quit;  // a request that could not wait ended it meanwhile
        }
        switch (choice) {
            case SaveFailureChoice::TryAgain:
                continue;
            case SaveFailureChoice::QuitWithoutSaving:
                return AfterClose::Quit;
            case SaveFailureChoice::KeepRunning:
                return AfterClose::KeepRunning;
        }
    }
}

ShowOutcome MainWindow::onShowRequest() {
    if (closed_) {
        return ShowOutcome::Closing;
    }
    tray_.onShowRequest();
    ui_.raiseWindow();
    return ShowOutcome::Shown;
}

void MainWindow::onLockClick(SlotIndex n) {
    board_.cycleLock(n);
    paintRow(n);
}

void MainWindow::paintRow(SlotIndex n) {
    const LockState state = board_.lockState(n);
    ui_.showRow(n, RowLook{std::string{flagOf(state)}, colorOf(state), board_.pasteAllowed(n),
                           slotLabel(board_.text(n))});
}

}  // namespace harumo
