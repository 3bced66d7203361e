#include "window/main_window.h"

#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "store/board_merge.h"
#include "store/board_save.h"
#include "store/display_path.h"
#include "store/file_io.h"
#include "store/history_merge.h"
#include "window/accessible_names.h"
#include "window/button_tips.h"
#include "window/slot_preview.h"

namespace harumo {

std::string unsavedSlotsReport(std::string_view path, std::string_view reason) {
    return "harumo: the slots were not saved to " + std::string{path} + ": " + std::string{reason};
}

std::string unsavedHistoryReport(std::string_view path, std::string_view reason) {
    return "harumo: the slots were saved, but their earlier texts and Undo steps were not saved "
           "to " +
           std::string{path} + ": " + std::string{reason};
}

MainWindow::MainWindow(WindowUi& ui, OutsideChangeUi& outside, SlotFile file, RowRoles roles,
                       TrayHoverUi& trayHover)
    : ui_{ui},
      outside_{outside},
      file_{std::move(file)},
      historyFile_{historyPathOf(file_.path()), file_.missingFolder()},
      changes_{board_, history_,
               [this](const std::vector<SlotIndex>& rows) {
                   for (const SlotIndex n : rows) {
                       paintRow(n);
                   }
                   onBoardChanged();
               }},
      clipboard_{ui, changes_},
      rows_{changes_, clipboard_, roles, ui, [this] { ui_.beep(); }},
      hints_{ui},
      tray_{ui, trayHover},
      saves_{
          SaveScheduler::Requests{[this](SaveScheduler::Delay delay) { ui_.startSaveTimer(delay); },
                                  [this] { startBackgroundSave(); }}} {
}

void MainWindow::onLoad() {
    ui_.setTopmost(Topmost::On);
    static_cast<void>(file_.removeLeftoverTemporaries());  // what stays is tried at the next start
    static_cast<void>(historyFile_.removeLeftoverTemporaries());
    loadUntilSettled();
    // A history that cannot be read is left alone, and never written over: the first save says so.
    static_cast<void>(historyFile_.load(history_));
    for (SlotIndex n = 0; n < SLOT_COUNT; ++n) {
        paintRow(n);
    }
    placeWindow();
    placeSeen_ = file_.windowPosition();
    if (!closed_) {
        outside_.watchFiles({saveTarget(file_.path()), saveTarget(historyFile_.path())});
    }
}

// Where the window was when it last closed, unless no screen shows that place any more.
void MainWindow::placeWindow() {
    const std::vector<ScreenRect> screens = ui_.screens();
    const std::optional<WindowPosition> kept =
        reachablePosition(file_.windowPosition(), ui_.windowWidth(), screens);
    if (kept) {
        ui_.moveWindow(*kept);
    }
    place_.placedAt(kept);
}

void MainWindow::onWindowMoved() {
    if (place_.movedTo(ui_.windowPosition())) {
        saves_.onChange();
    }
}

// A file that exists but cannot be read is said now, while the user can still do something
// about it; going on leaves the board empty and the file untouched (saving refuses to replace it).
void MainWindow::loadUntilSettled() {
    for (;;) {
        const Result loaded = file_.loadSlots(board_);
        if (loaded.ok()) {
            return;
        }
        unsavedReport_ = "harumo: " + displayPath(file_.path()) +
                         " could not be read and was left as it was: " + loaded.reason();
        asking_ = Question::Load;
        const LoadFailureChoice choice =
            ui_.askAfterFailedLoad(displayPath(file_.path()), loaded.reason());
        asking_ = Question::None;
        if (closed_) {
            return;  // the program was ended meanwhile
        }
        switch (choice) {
            case LoadFailureChoice::TryAgain:
                continue;
            case LoadFailureChoice::GoOnEmpty:
                return;
        }
    }
}

AfterClose MainWindow::onCloseRequest(CloseOrigin origin, CloseTiming timing) {
    if (closed_) {
        return AfterClose::AlreadyClosed;
    }
    if (clipboardWait_.waiting()) {
        switch (timing) {
            case CloseTiming::AfterClipboardWait:
                clipboardWait_.holdClose(origin);
                return AfterClose::Deferred;
            case CloseTiming::Now:
                takePasteUnderWay();
                break;
        }
    }
    if (asking_ != Question::None) {
        return onCloseRequestWhileAsking(origin);
    }
    return closeOnce(origin);
}

AfterClose MainWindow::closeOnce(CloseOrigin origin) {
    closing_ = true;
    if (closingNotice_ != nullptr) {
        closingNotice_->closingBegun();  // a later start then waits for the end, however long
    }
    tray_.onClose();
    ui_.setTopmost(Topmost::Off);
    // The close saves the whole board itself, after the save under way, whose file it shares.
    saves_.hold();
    static_cast<void>(collectBackgroundSave());
    if (std::optional<OutsideTake> taken = reading_.finish()) {
        takeIn(std::move(*taken));
    }
    const AfterClose after = saveUntilSettled(origin);
    switch (after) {
        case AfterClose::Quit:
            closed_ = true;
            break;
        case AfterClose::KeepRunning:
            closing_ = false;
            if (closingNotice_ != nullptr) {
                closingNotice_->closingCalledOff();
            }
            ui_.setTopmost(Topmost::On);
            tray_.onCloseCancelled();
            saves_.release();
            break;
        case AfterClose::AlreadyClosed:
        case AfterClose::Deferred:
            break;  // ended while the user was asked
    }
    return after;
}

// A question runs the toolkit's event loop, which can hand over another close request. One that
// nobody can wait for ends the program now, without saving again.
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
    ui_.abandonQuestion();
    return AfterClose::Quit;
}

AfterClose MainWindow::saveUntilSettled(CloseOrigin origin) {
    const BoardSaved both = saveMerging();
    Result saved = both.board;
    std::string path = displayPath(file_.path());
    // The slots are what the user needs back; a history that is not saved does not keep the
    // program from ending, but is said.
    if (saved.ok() && !both.history.ok()) {
        ui_.reportOnConsole(
            unsavedHistoryReport(displayPath(historyFile_.path()), both.history.reason()));
    }
    for (;;) {
        if (saved.ok()) {
            return AfterClose::Quit;
        }
        unsavedReport_ = unsavedSlotsReport(path, saved.reason());
        switch (origin) {
            case CloseOrigin::User:
                break;
            case CloseOrigin::Signal:
            case CloseOrigin::SessionEnd:
                ui_.reportOnConsole(unsavedReport_);
                return AfterClose::Quit;
        }
        // Retrying a file that is refused for good would only fail again the same way.
        const SaveRetry retry =
            file_.savingRefused() ? SaveRetry::SaveElsewhere : SaveRetry::TryAgain;
        asking_ = Question::Save;
        const SaveFailureChoice choice = ui_.askAfterFailedSave(path, saved.reason(), retry);
        std::optional<std::filesystem::path> other;
        if (choice == SaveFailureChoice::SaveElsewhere && !closed_) {
            other = ui_.askOtherSlotFile();
        }
        asking_ = Question::None;
        if (closed_) {
            return AfterClose::AlreadyClosed;  // a request that could not wait ended it meanwhile
        }
        switch (choice) {
            case SaveFailureChoice::TryAgain:
                saved = saveMerging().board;
                path = displayPath(file_.path());
                continue;
            case SaveFailureChoice::SaveElsewhere:
                if (other) {
                    SlotFile elsewhere{*other};
                    saved = elsewhere.saveSlots(board_, ui_.windowPosition());
                    path = displayPath(*other);
                }
                continue;  // cancelled: the same question again
            case SaveFailureChoice::QuitWithoutSaving:
                return AfterClose::Quit;
            case SaveFailureChoice::KeepRunning:
                return AfterClose::KeepRunning;
        }
    }
}

ShowOutcome MainWindow::onShowRequest() {
    // A toolkit can hand over the request while the close talks to the system, before the end is
    // certain: the new start then waits for the end, unless the close asks the user and may still
    // keep the program running.
    if (closed_ || (closing_ && asking_ == Question::None)) {
        return ShowOutcome::Closing;
    }
    if (clipboardWait_.waiting() && clipboardWait_.closeHeld()) {
        return ShowOutcome::Closing;
    }
    // The question about an unreadable file is what the program shows until it is answered: a
    // window shown under it could take slots that its "try again" would then replace.
    if (asking_ == Question::Load) {
        ui_.raiseQuestion();
        return ShowOutcome::Shown;
    }
    tray_.onShowRequest();
    ui_.raiseWindow();
    return ShowOutcome::Shown;
}

AfterClose MainWindow::onTrayMenuChoice(TrayMenuChoice choice) {
    switch (choice) {
        case TrayMenuChoice::Show:
            if (closed_) {
                return AfterClose::AlreadyClosed;
            }
            tray_.onShowRequest();
            ui_.raiseWindow();
            return AfterClose::KeepRunning;
        case TrayMenuChoice::Quit:
            break;
    }
    return onCloseRequest(CloseOrigin::User);
}

void MainWindow::onHandlerFailure(std::string_view what) {
    ui_.reportOnConsole("harumo: " + std::string{what});
    // The slots the user filled are worth more than the handler that failed: they are saved as
    // at a shutdown, without a question.
    try {
        static_cast<void>(onCloseRequest(CloseOrigin::SessionEnd, CloseTiming::Now));
    } catch (const std::exception& error) {
        ui_.reportOnConsole("harumo: the slots were not saved: " + std::string{error.what()});
    } catch (...) {
        ui_.reportOnConsole("harumo: the slots were not saved");
    }
}

void MainWindow::onSaveTimer() {
    if (!closed_) {
        saves_.onTimer();
    }
}

// Another program's change that a save meets is read and merged first, as many times as it
// takes; one that goes on writing the file for ever gets the last word.
BoardSaved MainWindow::saveMerging() {
    constexpr int ATTEMPTS = 10;
    BoardSaved saved;
    for (int attempt = 0; attempt < ATTEMPTS; ++attempt) {
        saved = saveBoardAndHistory(file_, board_, positionToSave(), historyFile_, history_);
        if (saved.board.ok()) {
            placeSeen_ = placeSaving_;
        }
        if (!metChange(saved)) {
            return saved;
        }
        OutsideTake taken = OutsideRead::readNow(file_, historyFile_, board_, history_);
        if (taken.read && taken.read->outcome == FileRead::Outcome::Failed) {
            saved.board = Result::failure(taken.read->reason);
            return saved;
        }
        takeIn(std::move(taken));
    }
    return saved;
}

bool MainWindow::metChange(const BoardSaved& saved) const {
    return (!saved.board.ok() && file_.changedOutside()) ||
           (!saved.history.ok() && historyFile_.changedOutside());
}

std::optional<WindowPosition> MainWindow::positionToSave() {
    placeSaving_ = ui_.windowPosition();
    return mergePosition(placeSeen_, placeSaving_, file_.windowPosition());
}

void MainWindow::startBackgroundSave() {
    if (reading_.running()) {
        saveAfterRead_ = true;  // the read hands back a board that the save then writes
        return;
    }
    // The copy shares the slots' texts; the save writes the board as it is now.
    const std::optional<WindowPosition> position = positionToSave();
    place_.savedAt(placeSaving_);
    background_.start(file_, historyFile_, board_, history_, position,
                      [this] { ui_.postSaveFinished(); });
}

void MainWindow::onSaveFinished() {
    const std::optional<BoardSaved> outcome = collectBackgroundSave();
    if (!outcome) {
        return;  // the close already waited for it
    }
    if (outcome->board.ok()) {
        placeSeen_ = placeSaving_;
    }
    // What another program wrote meanwhile is merged first; the board is saved again after.
    if (metChange(*outcome)) {
        saves_.onChange();
        checkAfterWork_ = false;
        startOutsideRead();
        return;
    }
    if (std::exchange(checkAfterWork_, false)) {
        onSlotFileStill();
    }
    sayProblems(*outcome);
}

// Each said once, however many saves fail the same way; the save is tried again by itself.
void MainWindow::sayProblems(const BoardSaved& saved) {
    if (saved.board.ok()) {
        problemShown_ = false;
    } else if (!std::exchange(problemShown_, true)) {
        ui_.showSaveProblem(displayPath(file_.path()), saved.board.reason());
    }
    if (saved.history.ok()) {
        historyProblemShown_ = false;
        return;
    }
    if (saved.board.ok() && !std::exchange(historyProblemShown_, true)) {
        ui_.showHistoryProblem(displayPath(historyFile_.path()), saved.history.reason());
    }
}

// A history that is refused for good is no reason to write the slots again and again.
std::optional<BoardSaved> MainWindow::collectBackgroundSave() {
    std::optional<BoardSaved> outcome = background_.finish();
    if (outcome) {
        const bool retry =
            !outcome->board.ok() || (!outcome->history.ok() && !historyFile_.savingRefused());
        saves_.onSaveFinished(retry ? SaveScheduler::SaveEnd::Failed
                                    : SaveScheduler::SaveEnd::Saved);
    }
    return outcome;
}

void MainWindow::onSlotFileTouched() {
    if (!closing_ && !closed_) {
        outside_.startStillTimer(STILL_DELAY);
    }
}

// Our own saves touch the file too: a file that is still the version seen is left alone.
void MainWindow::onSlotFileStill() {
    if (closing_ || closed_ || file_.savingRefused()) {
        return;
    }
    if (background_.running() || reading_.running()) {
        checkAfterWork_ = true;
        return;
    }
    if (file_.changedSinceSeen() || historyFile_.changedSinceSeen()) {
        startOutsideRead();
    }
}

void MainWindow::startOutsideRead() {
    if (!reading_.running()) {
        reading_.start(file_, historyFile_, board_, history_,
                       [this] { outside_.postOutsideReadFinished(); });
    }
}

void MainWindow::onOutsideReadFinished() {
    std::optional<OutsideTake> taken = reading_.finish();
    if (!taken) {
        return;  // the close already took it in
    }
    takeIn(std::move(*taken));
    if (std::exchange(checkAfterWork_, false)) {
        onSlotFileStill();
    }
    if (std::exchange(saveAfterRead_, false) && !closing_) {
        startBackgroundSave();
    }
}

void MainWindow::takeIn(OutsideTake taken) {
    // The history first: the merge of the slots adds to it.
    if (taken.history) {
        takeInHistory(*taken.history);
    }
    if (taken.read) {
        takeInSlots(std::move(taken));
    }
}

// The other side's earlier texts join ours. A history file that could not be read stays as it
// is, as at start, until its next change.
void MainWindow::takeInHistory(const HistoryFileRead& read) {
    if (read.outcome == FileRead::Outcome::Read && !read.still) {
        outside_.startStillTimer(STILL_DELAY);  // still being written
        return;
    }
    // Saved back once for the texts the file lacks, not again until a change here: two
    // machines whose bounds let different texts go would otherwise answer each other's saves
    // for ever. The Undo steps alone are no reason: they are this program's own.
    if (read.outcome == FileRead::Outcome::Read) {
        history_ = mergeHistories(history_, read.history);
        if (keepsMoreThan(history_, read.history) && !std::exchange(historySavedBack_, true)) {
            saves_.onChange();
        }
    }
    historyFile_.takeIn(read);
}

// A file that is gone leaves the slots as they are, and the next save writes it again. One that
// could not be read is read at its next change; until then saves leave it alone.
void MainWindow::takeInSlots(OutsideTake taken) {
    SlotFileRead& read = *taken.read;
    if (read.outcome != FileRead::Outcome::Read) {
        return;
    }
    if (!read.still) {
        outside_.startStillTimer(STILL_DELAY);  // still being written
        return;
    }
    // The board may have changed while the file was read: the merge is made again with it.
    BoardMerge merge =
        sameSlots(taken.ours, board_) && taken.merge
            ? std::move(*taken.merge)
            : mergeBoards(file_.seenBoard(), board_, read.version.board, heldBeforeIn(history_));
    // Two programs that a sync keeps in step, each keeping its own text against the other's
    // (one that it takes for a stale copy), would otherwise write back and forth for ever: the
    // same version again is not answered. Ours is in the next save of a change here.
    bool toSave = merge.writesBack() && !taken.repeatsLast;
    const SlotBoard before = board_;
    board_ = std::move(merge.board);
    file_.takeIn(std::move(read.version));
    // One step for Undo, whatever number of slots it changed; a clash's outside text joins the
    // slot's earlier texts. Both are in the history file at the next save.
    HistoryStep step{ChangeKind::Outside, 0, {}};
    for (SlotIndex n = 0; n < SLOT_COUNT; ++n) {
        if (!sameSlot(before, board_, n)) {
            step.add(n, contentOf(before, n), contentOf(board_, n));
            paintRow(n);
        }
        const SlotMerge& slot = merge.perSlot[static_cast<std::size_t>(n)];
        if (slot.clash) {
            for (const SlotBoard::SharedText& text : slot.earlierTexts) {
                history_.addEarlierText(n, text);
                toSave = true;
            }
        }
    }
    if (!step.changes.empty()) {
        step.slot = step.changes.front().slot;
        history_.record(std::move(step));
        toSave = true;
    }
    if (toSave) {
        saves_.onChange();
    }
    if (const std::vector<SlotIndex> clashes = merge.clashes(); !clashes.empty()) {
        outside_.showClashNote(clashes);
    }
}

Result MainWindow::onCopyClick(SlotIndex n) {
    Result put = Result::success();
    whileClipboardWaits([this, n, &put] { put = clipboard_.onCopyClick(n); });
    return put;
}

void MainWindow::onPasteClick(SlotIndex n) {
    whileClipboardWaits([this, n] { clipboard_.onPasteClick(n); });
}

void MainWindow::takePasteUnderWay() {
    clipboard_.finishPendingPaste(
        deferredClose_ != nullptr ? deferredClose_->finishClipboardReadNow() : std::nullopt);
}

// The toolkit's event loop runs while the clipboard's owner is waited for: a close that it hands
// over meanwhile would save the slots without the paste.
template <typename Exchange>
void MainWindow::whileClipboardWaits(Exchange exchange) {
    clipboardWait_.begin();
    try {
        exchange();
    } catch (...) {
        static_cast<void>(clipboardWait_.end());
        throw;
    }
    const std::optional<CloseOrigin> held = clipboardWait_.end();
    if (held && !closed_ && deferredClose_ != nullptr) {
        deferredClose_->runDeferredClose(*held);
    }
}

void MainWindow::onLockClick(SlotIndex n) {
    // The board knows the cycle; the change goes through the history like any other.
    SlotBoard next;
    next.setLockState(n, board_.lockState(n));
    changes_.setLock(n, next.cycleLock(n));
}

void MainWindow::paintRow(SlotIndex n) {
    const LockState state = board_.lockState(n);
    const RowWording& wording = ui_.rowWording();
    const bool pasteEnabled = board_.pasteAllowed(n);
    std::string label = slotLabel(board_.text(n));
    RowNames names = rowNames(n, label, state, wording.names);
    std::string preview = slotPreview(board_.text(n), state, wording.preview);
    std::string tip = copyTip(preview, wording.tips);
    ui_.showRow(n, RowLook{std::string{flagOf(state)}, colorOf(state), pasteEnabled,
                           std::move(label), std::move(names), std::move(preview), std::move(tip),
                           pasteTip(pasteEnabled, wording.tips)});
}

}  // namespace harumo
