#pragma once

#include <string>
#include <string_view>

#include "store/board_history.h"
#include "store/history_file.h"
#include "store/slot_board.h"
#include "store/slot_file.h"
#include "window/background_save.h"
#include "window/board_changes.h"
#include "window/clipboard_exchange.h"
#include "window/clipboard_wait.h"
#include "window/close_origin.h"
#include "window/instance_claim.h"
#include "window/outside_change_ui.h"
#include "window/outside_read.h"
#include "window/place_watch.h"
#include "window/row_editing.h"
#include "window/row_roles.h"
#include "window/save_scheduler.h"
#include "window/title_hints.h"
#include "window/tray_hider.h"
#include "window/window_ui.h"

namespace harumo {

inline constexpr std::string_view START_TITLE = "ハルモ Ver.1.0";
inline constexpr std::string_view PASTE_CAPTION = "P";

enum class AfterClose {
    Quit,           // the close is done: end the program
    KeepRunning,    // the user chose to stay
    AlreadyClosed,  // an earlier request closed it; nothing more to do
    Deferred,       // a copy or paste waits for the clipboard: DeferredCloseRole runs it after
};

// Whether a close may wait for a copy or paste that is waiting for the clipboard's owner.
enum class CloseTiming {
    AfterClipboardWait,  // the toolkit goes on after the request, and so does the wait below it
    Now,                 // the program ends as soon as the request returns
};

// What a program running on a slot file answers when the user starts it again.
enum class ShowOutcome {
    Shown,    // the window is in front
    Closing,  // the program is ending: the new start may take the slot file over once it has
};

// What goes to standard error when the slots could not be saved and nobody can be asked.
std::string unsavedSlotsReport(std::string_view path, std::string_view reason);
// The same when the slots were saved and only their history was not.
std::string unsavedHistoryReport(std::string_view path, std::string_view reason);

// The window's behaviour, whatever the toolkit. Owns the board; the toolkit's Form1 owns this and
// forwards every event of its controls to one of the on...() members.
class MainWindow {
public:
    // The roles carry out the row menu, the editor and drag and drop; without them those do
    // nothing.
    MainWindow(WindowUi& ui, OutsideChangeUi& outside, SlotFile file, RowRoles roles = noRowRoles(),
               TrayHoverUi& trayHover = noTrayHover());
    MainWindow(const MainWindow&) = delete;  // the handlers hold references into it
    MainWindow& operator=(const MainWindow&) = delete;

    void onLoad();  // before the window is first shown: topmost, load, paint every row
    // Where the toolkit runs a close that waited for a copy or paste; set before the first event.
    void setDeferredCloseRole(DeferredCloseRole& role) { deferredClose_ = &role; }
    // Who hears when a close begins and when the user calls it off; set before the first event.
    void setClosingNotice(ClosingNotice& notice) { closingNotice_ = &notice; }
    // Tray icon off, topmost off, wait for a save in the background, save. Answers Quit once.
    AfterClose onCloseRequest(CloseOrigin origin,
                              CloseTiming timing = CloseTiming::AfterClipboardWait);
    bool closed() const { return closed_; }
    // Whether onLoad will take a read of the slot file that runs meanwhile (SlotFile::readAhead).
    bool loadReadsAhead() const { return file_.readsAhead(); }
    // A handler failed: the reason goes to the console and the slots are saved as at the end of
    // a session; the toolkit then ends the program.
    void onHandlerFailure(std::string_view what);

    void onSaveTimer();     // the timer asked for by WindowUi::startSaveTimer ran out
    void onSaveFinished();  // a background save posted its end (WindowUi::postSaveFinished)

    // Another program may have changed the slot file (OutsideChangeUi::watchSlotFile): it is
    // read once it has been left alone for STILL_DELAY, and merged with the board.
    static constexpr std::chrono::milliseconds STILL_DELAY{300};
    void onSlotFileTouched();
    void onSlotFileStill();        // the timer of OutsideChangeUi::startStillTimer ran out
    void onOutsideReadFinished();  // OutsideChangeUi::postOutsideReadFinished

    void onLockClick(SlotIndex n);
    // Anything that changed the board: it is saved within about two seconds.
    void onBoardChanged() {
        historySavedBack_ = false;
        saves_.onChange();
    }
    // The window may stand somewhere else: a place the user moved it to is saved with the slots,
    // as soon as a change.
    void onWindowMoved();
    Result onCopyClick(SlotIndex n);
    void onPasteClick(SlotIndex n);
    void onButtonHover(ButtonKind kind) { hints_.onButtonHover(kind); }
    void onTrayButtonClick() { tray_.onTrayButtonClick(); }
    void onBackgroundMouseMove(MouseButtons held) { tray_.onBackgroundMouseMove(held); }
    void onTrayIconActivity() { tray_.onTrayIconActivity(); }
    void onTrayIconPass() { tray_.onTrayIconPass(); }
    void onTrayHoverTimer() { tray_.onTrayHoverTimer(); }
    void onTrayMenuOpened() { tray_.onTrayMenuOpened(); }
    void onTrayMenuClosed() { tray_.onTrayMenuClosed(); }
    // Show brings the window out of the tray and to the front; Quit closes as the close box does.
    AfterClose onTrayMenuChoice(TrayMenuChoice choice);
    void onTrayIconCheck() { tray_.onTrayIconCheck(); }
    void onTrayGone() { tray_.onTrayGone(); }
    void onTrayStarted() { tray_.onTrayStarted(); }
    void onMinimize() { tray_.onMinimize(); }
    // The user started the program again on the same slot file: the window comes to the front,
    // out of the tray if it is there.
    ShowOutcome onShowRequest();

    // The row menu, its keys, the editor and drag and drop.
    RowEditing& rows() { return rows_; }
    const RowEditing& rows() const { return rows_; }

    void paintRow(SlotIndex n);
    const SlotBoard& board() const { return board_; }
    const BoardHistory& history() const { return history_; }
    WindowPlace trayPlace() const { return tray_.place(); }
    // A question about the slot file waits for the user's answer.
    bool askingQuestion() const { return asking_ != Question::None; }
    // Section KEYS of the slot file, as the load found it.
    const KeysSection& keysSection() const { return file_.keysSection(); }

private:
    enum class Question { None, Load, Save };

    void loadUntilSettled();
    void placeWindow();
    AfterClose closeOnce(CloseOrigin origin);
    AfterClose saveUntilSettled(CloseOrigin origin);
    AfterClose onCloseRequestWhileAsking(CloseOrigin origin);
    template <typename Exchange>
    void whileClipboardWaits(Exchange exchange);
    void takePasteUnderWay();
    void startBackgroundSave();
    std::optional<BoardSaved> collectBackgroundSave();
    BoardSaved saveMerging();
    bool metChange(const BoardSaved& saved) const;
    void sayProblems(const BoardSaved& saved);
    std::optional<WindowPosition> positionToSave();
    void startOutsideRead();
    void takeIn(OutsideTake take);
    void takeInHistory(const HistoryFileRead& read);
    void takeInSlots(OutsideTake taken);

    WindowUi& ui_;
    OutsideChangeUi& outside_;
    SlotFile file_;
    SlotBoard board_;
    BoardHistory history_;
    HistoryFile historyFile_;
    BoardChanges changes_;
    ClipboardExchange clipboard_;
    RowEditing rows_;
    TitleHints hints_;
    TrayHider tray_;
    SaveScheduler saves_;
    PlaceWatch place_;
    BackgroundSave background_;    // after the files, which a running save uses
    OutsideRead reading_;          // likewise; never runs beside a save
    bool saveAfterRead_ = false;   // a save was due while a read ran
    bool checkAfterWork_ = false;  // the file was touched while a save or a read ran
    // Where this window was when the file was last read or written: a window not moved since
    // leaves the place in the file to the program that wrote it there.
    std::optional<WindowPosition> placeSeen_;
    std::optional<WindowPosition> placeSaving_;
    // A background save's failure was said, and none has succeeded since.
    bool problemShown_ = false;
    bool historyProblemShown_ = false;  // the same for the history alone
    // A history taken in from outside was saved back for the texts it lacked, and nothing has
    // changed here since.
    bool historySavedBack_ = false;
    bool closed_ = false;
    bool closing_ = false;              // a close is under way and may still be called off
    Question asking_ = Question::None;  // a question is waiting for the user's answer
    std::string unsavedReport_;         // what a failed save says where nobody can be asked
    ClipboardWait clipboardWait_;
    DeferredCloseRole* deferredClose_ = nullptr;
    ClosingNotice* closingNotice_ = nullptr;
};

}  // namespace harumo
