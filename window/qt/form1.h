#pragma once

#include <QDialog>
#include <QPointer>
#include <QWidget>
#include <array>

#include "store/slot_file.h"
#include "window/accessible_names.h"
#include "window/button_tips.h"
#include "window/desktop_key.h"
#include "window/key_commands.h"
#include "window/main_window.h"
#include "window/outside_change_ui.h"
#include "window/qt/x11_desktop.h"
#include "window/row_roles.h"
#include "window/slot_preview.h"
#include "window/window_ui.h"

class QTimer;
class QWindowStateChangeEvent;

namespace harumo::qt {

class FlatButton;
class CaretRest;
class ClashNote;
class KeyboardFocus;
class SaveProblemNote;
class SlotFileWatch;
class ScratchBox;
class SlotRow;
class SystemTray;
class TrayHostWatch;
class PortalDesktopKey;
class X11DesktopKey;
class X11KeyboardReturn;

// The program's only window. It builds the controls, forwards their events to MainWindow and
// carries out what MainWindow asks of it; the behaviour itself lives there.
class Form1 : public QWidget,
              public WindowUi,
              public OutsideChangeUi,
              public DeferredCloseRole,
              private RowMenuUi,
              private SlotEditorUi,
              private RowFocusUi,
              private DragDropUi,
              private TrayHoverUi,
              private DesktopKeyUi {
    Q_OBJECT
public:
    explicit Form1(SlotFile file);

    // Loads the slots, then shows the window already filled. False when the program was ended
    // while the user was asked about an unreadable file: there is no event loop to run then.
    bool start();
    // Runs the close sequence once, whatever asked for it, and ends the program when it is done.
    void closeFrom(CloseOrigin origin, CloseTiming timing = CloseTiming::AfterClipboardWait);
    // The process is ending without having closed: Qt ends it when the display goes away. The
    // slots are saved all the same, without asking anything more of the display.
    void closeAtExit();
    // The user started the program again on this window's slot file.
    ShowOutcome onShowRequest() { return mainWindow_.onShowRequest(); }
    // Who hears when a close begins and when it is called off.
    void tellClosingTo(ClosingNotice& notice) { mainWindow_.setClosingNotice(notice); }
    // A handler failed: reported and saved as at the end of a session, then the program ends.
    void closeAfterFailure(std::string_view what);

    void runDeferredClose(CloseOrigin origin) override { closeFrom(origin); }
    // The one close that cannot wait comes when the display is gone: no read can end then.
    std::optional<ClipboardRead> finishClipboardReadNow() override { return std::nullopt; }

    // WindowUi
    void showRow(SlotIndex n, const RowLook& look) override;
    const RowWording& rowWording() override { return rowWording_; }
    void setTitle(std::string_view title) override;
    void setTopmost(Topmost topmost) override;
    Result putClipboardText(SlotBoard::SharedText text) override;
    ClipboardRead getClipboardText() override;
    void hideWindow() override;
    void showWindow() override;
    void raiseWindow() override;
    TrayIcon showTrayIcon() override;
    void removeTrayIcon() override;
    TrayIcon trayIconDocked() override;
    void startTrayIconCheck(std::chrono::milliseconds delay) override;
    void startTrayHoverTimer(std::chrono::milliseconds delay) override;
    std::optional<WindowPosition> windowPosition() override;
    int windowWidth() override;
    std::vector<ScreenRect> screens() override;
    void moveWindow(WindowPosition position) override;
    void beep() override;
    void runPendingEvents() override;
    LoadFailureChoice askAfterFailedLoad(std::string_view path, std::string_view reason) override;
    SaveFailureChoice askAfterFailedSave(std::string_view path, std::string_view reason,
                                         SaveRetry retry) override;
    std::optional<std::filesystem::path> askOtherSlotFile() override;
    void abandonQuestion() override;
    void raiseQuestion() override;
    void showSaveProblem(std::string_view path, std::string_view reason) override;
    void showHistoryProblem(std::string_view path, std::string_view reason) override;
    void startSaveTimer(std::chrono::milliseconds delay) override;
    void postSaveFinished() override;
    void reportOnConsole(std::string_view message) override;

    // OutsideChangeUi
    void watchFiles(const std::vector<std::filesystem::path>& files) override;
    void startStillTimer(std::chrono::milliseconds delay) override;
    void postOutsideReadFinished() override;
    void showClashNote(const std::vector<SlotIndex>& rows) override;

    // DesktopKeyUi
    KeyGrab grabDesktopKey(const KeyChord& chord) override;
    void setTrayTip(std::string_view tip) override;
    void sayDesktopKeyProblem(DesktopKeyProblem problem, std::string_view key) override;
    KeyboardHolder rememberKeyboardHolder() override;
    void takeKeyboardForChoice(SlotIndex n) override;
    void giveKeyboardBack() override;
    void pasteWhenBack() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Where the window's frame stands, from the X server where it can say.
    QPoint framePosition() const;
    std::optional<QRect> placeBeforeShown();
    void createForm();
    void createRows();
    void createCommand2();
    void createText2();
    void createTray();
    void createSaveTimer();
    void createSlotFileWatch();
    void createKeyboardFocus();
    void connectRow(SlotIndex n);
    void connectRowEditing(SlotIndex n);
    bool onRowDragEvent(SlotIndex n, QEvent& event);

    // The row menu, the editor, the focus of a moved slot and drags out.
    std::optional<RowMenuChoice> runRowMenu(const RowMenu& menu, MenuPlace place) override;
    std::optional<std::string> editSlotText(SlotIndex n,
                                            const SlotBoard::SharedText& text) override;
    void followRow(SlotIndex from, SlotIndex to) override;
    void dragSlotText(SlotIndex n, SlotBoard::SharedText text) override;
    void connectControls();
    void onWindowStateChange(const QWindowStateChangeEvent& change);
    void finish();
    void changeWindowFlag(Qt::WindowType flag, bool on);
    void takeKeyboardFocus();
    void askForKeyboardFocus();
    void createDesktopKey();
    KeyGrab askPortalForKey(const KeyChord& chord);
    void showPreviewOfFocus(FlatButton& copyButton);

    RowWording rowWording_;
    MainWindow mainWindow_;
    DesktopKey desktopKey_;
    KeyCommands keyCommands_;
    std::array<SlotRow*, SLOT_COUNT> rows_{};
    FlatButton* command2_ = nullptr;
    ScratchBox* text2_ = nullptr;
    SystemTray* tray_ = nullptr;
    QTimer* saveTimer_ = nullptr;
    QPointer<QDialog> question_;  // the one asking now, if any
    SaveProblemNote* saveProblem_ = nullptr;
    SaveProblemNote* historyProblem_ = nullptr;
    SlotFileWatch* slotFileWatch_ = nullptr;
    QTimer* stillTimer_ = nullptr;
    ClashNote* clashNote_ = nullptr;
    SaveProblemNote* keyProblem_ = nullptr;
    X11DesktopKey* desktopKeyGrab_ = nullptr;
    PortalDesktopKey* portalKey_ = nullptr;  // in a Wayland session, where a portal binds it
    X11KeyboardReturn* keyboardReturn_ = nullptr;
    KeyboardFocus* keyboard_ = nullptr;
    CaretRest* caretRest_ = nullptr;
    TrayHostWatch* trayHosts_ = nullptr;
    QTimer* trayIconCheck_ = nullptr;
    QTimer* trayHover_ = nullptr;
    std::optional<QPoint> hiddenAt_;  // where the window was when it went into the tray
    TaskbarExclusion taskbarExclusion_;
    bool displayGone_ = false;
};

}  // namespace harumo::qt
