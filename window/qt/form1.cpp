#include "window/qt/form1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDrag>
#include <QFile>
#include <QFileDialog>
#include <QMimeData>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTimer>
#include <QToolTip>
#include <QWindow>
#include <cstdio>
#include <string>
#include <utility>

#include "window/button_tips.h"
#include "window/key_settings.h"
#include "window/layout.h"
#include "window/qt/accessible_roles.h"
#include "window/qt/caret_rest.h"
#include "window/qt/clash_note.h"
#include "window/qt/flat_button.h"
#include "window/qt/focus_offers.h"
#include "window/qt/keyboard_focus.h"
#include "window/qt/load_failure_dialog.h"
#include "window/qt/phrases.h"
#include "window/qt/portal_desktop_key.h"
#include "window/qt/program_icon.h"
#include "window/qt/qt_text.h"
#include "window/qt/row_menu_popup.h"
#include "window/qt/save_failure_dialog.h"
#include "window/qt/save_problem_note.h"
#include "window/qt/scratch_box.h"
#include "window/qt/slot_editor_dialog.h"
#include "window/qt/slot_file_watch.h"
#include "window/qt/slot_row.h"
#include "window/qt/system_clipboard.h"
#include "window/qt/system_tray.h"
#include "window/qt/tray_host_watch.h"
#include "window/qt/x11_desktop.h"
#include "window/qt/x11_desktop_key.h"
#include "window/qt/x11_keyboard_return.h"
#include "window/window_position.h"

namespace harumo::qt {

namespace {

MouseButtons mouseButtonsOf(Qt::MouseButtons held) {
    return MouseButtons{.left = held.testFlag(Qt::LeftButton),
                        .right = held.testFlag(Qt::RightButton),
                        .middle = held.testFlag(Qt::MiddleButton)};
}

// A small title bar with a close box only; no taskbar button, above ordinary windows. A click on
// a button leaves the keyboard focus with the program the user works in: the window takes it
// only when asked to (takeKeyboardFocus).
constexpr Qt::WindowFlags FORM1_FLAGS = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                        Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint |
                                        Qt::WindowDoesNotAcceptFocus;

}  // namespace

Form1::Form1(SlotFile file)
    : QWidget{nullptr, FORM1_FLAGS},
      rowWording_{Phrases::names(), Phrases::preview(), Phrases::tips()},
      mainWindow_{*this, *this, std::move(file), RowRoles{*this, *this, *this, *this}, *this},
      desktopKey_{mainWindow_, *this},
      keyCommands_{mainWindow_, desktopKey_, [this](FocusTarget to) { keyboard_->focus(to); }} {
    mainWindow_.setDeferredCloseRole(*this);
    createForm();
    createRows();
    createCommand2();
    createText2();
    createTray();
    createSaveTimer();
    createSlotFileWatch();
    createKeyboardFocus();
    createDesktopKey();
    connectControls();
}

void Form1::createForm() {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(toQString(START_TITLE));
    setWindowIcon(programIcon());
    setFixedSize(toRect(CLIENT_AREA).size());
    QPalette background = palette();
    background.setColor(QPalette::Window, toQColor(COLOR_GREEN));
    setPalette(background);
    setAutoFillBackground(true);
    // The slots' previews are wanted most while working in another window.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    giveAccessibleRoles();
}

void Form1::createRows() {
    for (SlotIndex n = 0; n < SLOT_COUNT; ++n) {
        rows_[static_cast<std::size_t>(n)] = new SlotRow{n, this};
    }
}

void Form1::createCommand2() {
    // Beneath the rows, which overlap its right edge by a pixel.
    command2_ = new FlatButton{QStringLiteral("Command2"), this};
    command2_->setGeometry(toRect(COMMAND2_PLACE));
    command2_->lower();
    command2_->setTip(Phrases::tip(ButtonKind::Tray));
    command2_->setAccessibleName(Phrases::trayButtonName());
}

void Form1::createText2() {
    text2_ = new ScratchBox{this};
    text2_->setObjectName(QStringLiteral("Text2"));
    text2_->setAccessibleName(Phrases::scratchPadName());
    text2_->setGeometry(toRect(TEXT2_PLACE));
}

void Form1::createTray() {
    // The picture decoded for the title bar serves the tray as well.
    tray_ = new SystemTray{windowIcon(), toQString(TRAY_TIP), this};
    trayHosts_ = new TrayHostWatch{this};
    trayIconCheck_ = new QTimer{this};
    trayIconCheck_->setSingleShot(true);
    trayHover_ = new QTimer{this};
    trayHover_->setSingleShot(true);
}

void Form1::createSaveTimer() {
    saveTimer_ = new QTimer{this};
    saveTimer_->setSingleShot(true);
}

void Form1::createSlotFileWatch() {
    slotFileWatch_ = new SlotFileWatch{this};
    stillTimer_ = new QTimer{this};
    stillTimer_->setSingleShot(true);
    connect(slotFileWatch_, &SlotFileWatch::touched, this,
            [this] { mainWindow_.onSlotFileTouched(); });
    connect(stillTimer_, &QTimer::timeout, this, [this] { mainWindow_.onSlotFileStill(); });
}

void Form1::createKeyboardFocus() {
    keyboard_ = new KeyboardFocus{
        mainWindow_.board(),
        {.mode = [this] { return desktopKey_.mode(); },
         .carryOut = [this](FocusTarget at,
                            const KeyCommand& command) { keyCommands_.carryOut(at, command); }},
        this};
    keyboard_->addButton(*command2_, {FocusKind::Command2, 0});
    for (SlotIndex n = 0; n < SLOT_COUNT; ++n) {
        SlotRow& row = *rows_[static_cast<std::size_t>(n)];
        keyboard_->addButton(row.comC(), {FocusKind::ComC, n});
        keyboard_->addButton(row.command1(), {FocusKind::Command1, n});
        keyboard_->addButton(row.comP(), {FocusKind::ComP, n});
    }
    keyboard_->addScratchBox(*text2_);
    caretRest_ = new CaretRest{this};
    // A press in the scratch box is where the user asks for the keyboard, and so is a click on
    // the title bar, which the window manager turns into an offer of the focus. A click on a
    // button, which it offers the focus for as well, keeps it where it was.
    text2_->viewport()->installEventFilter(this);
    new FocusOffers{*this,
                    [this] {
                        if (!rect().contains(mapFromGlobal(QCursor::pos()))) {
                            takeKeyboardFocus();
                        }
                    },
                    this};
}

void Form1::createDesktopKey() {
    desktopKeyGrab_ = new X11DesktopKey{this};
    keyboardReturn_ = new X11KeyboardReturn{this};
    connect(desktopKeyGrab_, &X11DesktopKey::pressed, this, [this] { desktopKey_.onDesktopKey(); });
    for (SlotRow* row : rows_) {
        FlatButton& copy = row->command1();
        connect(&copy, &FlatButton::keyboardFocused, this,
                [this, &copy] { showPreviewOfFocus(copy); });
    }
}

void Form1::showPreviewOfFocus(FlatButton& copyButton) {
    if (!desktopKey_.previewsFocus()) {
        return;
    }
    // Once the focus has settled: a tooltip goes at the next focus event of any widget, and the
    // one that brought this focus is still being delivered.
    QMetaObject::invokeMethod(
        &copyButton,
        [this, &copyButton] {
            if (desktopKey_.previewsFocus() && copyButton.hasFocus()) {
                copyButton.showTipBelow();
            }
        },
        Qt::QueuedConnection);
}

void Form1::connectRow(SlotIndex n) {
    SlotRow& row = *rows_[static_cast<std::size_t>(n)];
    connect(&row.comC(), &FlatButton::clicked, this, [this, n] { mainWindow_.onLockClick(n); });
    connect(&row.command1(), &FlatButton::clicked, this,
            [this, n] { static_cast<void>(mainWindow_.onCopyClick(n)); });
    connect(&row.comP(), &FlatButton::clicked, this, [this, n] { mainWindow_.onPasteClick(n); });
    connect(&row.comC(), &FlatButton::hovered, this,
            [this] { mainWindow_.onButtonHover(ButtonKind::Lock); });
    connect(&row.command1(), &FlatButton::hovered, this,
            [this] { mainWindow_.onButtonHover(ButtonKind::Copy); });
    connect(&row.comP(), &FlatButton::hovered, this,
            [this] { mainWindow_.onButtonHover(ButtonKind::Paste); });
}

void Form1::connectRowEditing(SlotIndex n) {
    SlotRow& row = *rows_[static_cast<std::size_t>(n)];
    connect(&row, &SlotRow::menuRequested, this,
            [this, n] { mainWindow_.rows().onRowMenuRequest(n, MenuPlace::Pointer); });
    connect(&row.command1(), &FlatButton::dragStarted, this,
            [this, n] { mainWindow_.rows().onDragStart(n); });
    row.installEventFilter(this);
}

void Form1::connectControls() {
    for (SlotIndex n = 0; n < SLOT_COUNT; ++n) {
        connectRow(n);
        connectRowEditing(n);
    }
    connect(command2_, &FlatButton::clicked, this, [this] { mainWindow_.onTrayButtonClick(); });
    connect(command2_, &FlatButton::hovered, this,
            [this] { mainWindow_.onButtonHover(ButtonKind::Tray); });
    connect(tray_, &SystemTray::activity, this, [this] { mainWindow_.onTrayIconActivity(); });
    connect(tray_, &SystemTray::menuOpened, this, [this] { mainWindow_.onTrayMenuOpened(); });
    connect(tray_, &SystemTray::menuClosed, this, [this] { mainWindow_.onTrayMenuClosed(); });
    connect(tray_, &SystemTray::menuChosen, this, [this](TrayMenuChoice choice) {
        if (mainWindow_.onTrayMenuChoice(choice) == AfterClose::Quit) {
            finish();
        }
    });
    connect(saveTimer_, &QTimer::timeout, this, [this] { mainWindow_.onSaveTimer(); });
    connect(trayHosts_, &TrayHostWatch::hostGone, this, [this] { mainWindow_.onTrayGone(); });
    connect(trayHosts_, &TrayHostWatch::hostStarted, this, [this] { mainWindow_.onTrayStarted(); });
    connect(trayIconCheck_, &QTimer::timeout, this, [this] { mainWindow_.onTrayIconCheck(); });
    connect(tray_, &SystemTray::pointerOver, this, [this] { mainWindow_.onTrayIconPass(); });
    connect(trayHover_, &QTimer::timeout, this, [this] { mainWindow_.onTrayHoverTimer(); });
}

bool Form1::start() {
    mainWindow_.onLoad();
    if (mainWindow_.closed()) {
        return false;
    }
    // Where the focus is once the window first has the keyboard, unless a click in the scratch
    // box takes it there.
    keyboard_->moveFocus(WalkKey::Tab);
    taskbarExclusion_.apply(*this);
    show();
    // Once shown: a note about the key stands beside the window.
    desktopKey_.start(keySettingsOf(mainWindow_.keysSection()));
    return true;
}

void Form1::closeFrom(CloseOrigin origin, CloseTiming timing) {
    noteCloseDuringClipboardWait();  // a paste that waits is not given more time
    switch (mainWindow_.onCloseRequest(origin, timing)) {
        case AfterClose::Quit:
            finish();
            break;
        case AfterClose::KeepRunning:
        case AfterClose::AlreadyClosed:
        case AfterClose::Deferred:
            break;
    }
}

void Form1::closeAtExit() {
    if (mainWindow_.closed()) {
        return;
    }
    displayGone_ = true;
    closeFrom(CloseOrigin::SessionEnd, CloseTiming::Now);  // exit() does not come back
}

void Form1::closeAfterFailure(std::string_view what) {
    mainWindow_.onHandlerFailure(what);
    finish();
}

void Form1::finish() {
    saveTimer_->stop();
    stillTimer_->stop();
    if (displayGone_) {
        return;  // already on the way out
    }
    hide();
    // A tool window's closing does not end a Qt program by itself.
    QCoreApplication::quit();
}

void Form1::closeEvent(QCloseEvent* event) {
    if (mainWindow_.closed()) {
        event->accept();
        return;
    }
    event->ignore();
    // The close box comes from the window system; a close that Qt itself sends comes from the
    // end of the program, where nobody may be there to answer.
    closeFrom(event->spontaneous() ? CloseOrigin::User : CloseOrigin::SessionEnd);
}

// Qt offers no minimise button on this window, but a window manager may offer its own (openbox
// does), and a window minimised without a taskbar button would be lost.
void Form1::onWindowStateChange(const QWindowStateChangeEvent& change) {
    if (!isMinimized() || change.oldState().testFlag(Qt::WindowMinimized)) {
        return;
    }
    // Hiding or restoring the window inside its own state change would confuse Qt's account of
    // that state; it is done once the change is through.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (isMinimized()) {
                mainWindow_.onMinimize();
            }
        },
        Qt::QueuedConnection);
}

void Form1::mouseMoveEvent(QMouseEvent* event) {
    mainWindow_.onBackgroundMouseMove(mouseButtonsOf(event->buttons()));
}

// Qt reports every step of a drag, and the places the window manager gives the window; which of
// them are moves is decided by the window's behaviour.
void Form1::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    mainWindow_.onWindowMoved();
}

void Form1::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange) {
        // An active window may get keys at any moment, and they are the scratch box's to take.
        if (isActiveWindow()) {
            QPlainTextEdit& editor = text2_->editor();
            keyboard_->addScratchEditor(editor);
            caretRest_->watch(editor);
            editor.viewport()->installEventFilter(this);
        }
        // Once the user has gone on to another program, clicks on the buttons leave the focus
        // there again.
        changeWindowFlag(Qt::WindowDoesNotAcceptFocus, !isActiveWindow());
        if (isActiveWindow()) {
            desktopKey_.onKeyboardCame();
        } else {
            desktopKey_.onKeyboardLeft();
        }
    }
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        onWindowStateChange(static_cast<const QWindowStateChangeEvent&>(*event));
    }
}

bool Form1::focusNextPrevChild(bool next) {
    keyboard_->moveFocus(next ? WalkKey::Tab : WalkKey::BackTab);
    return true;
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    for (SlotIndex n = 0; n < SLOT_COUNT; ++n) {
        if (watched == rows_[static_cast<std::size_t>(n)]) {
            return onRowDragEvent(n, *event) || QWidget::eventFilter(watched, event);
        }
    }
    // The scratch box's own area until its editor is made, the editor's afterwards.
    const bool inScratchBox = watched == text2_->viewport() ||
                              (text2_->hasEditor() && watched == text2_->editor().viewport());
    if (inScratchBox && event->type() == QEvent::MouseButtonPress) {
        takeKeyboardFocus();
    }
    return QWidget::eventFilter(watched, event);
}

void Form1::takeKeyboardFocus() {
    if (isActiveWindow()) {
        return;
    }
    askForKeyboardFocus();
}

void Form1::askForKeyboardFocus() {
    changeWindowFlag(Qt::WindowDoesNotAcceptFocus, false);
    if (QWindow* handle = windowHandle()) {
        handle->requestActivate();
    }
}

namespace {

// A row of this window on its way to another: this process's id and the row.
const QString ROW_FORMAT = QStringLiteral("application/x-harumo-row");

std::optional<SlotIndex> draggedRow(const QMimeData& data) {
    if (!data.hasFormat(ROW_FORMAT)) {
        return std::nullopt;
    }
    const QList<QByteArray> parts = data.data(ROW_FORMAT).split(' ');
    bool pidRead = false;
    bool rowRead = false;
    const qint64 pid = parts.value(0).toLongLong(&pidRead);
    const int row = parts.value(1).toInt(&rowRead);
    if (!pidRead || !rowRead || pid != QCoreApplication::applicationPid() || row < 0 ||
        row >= SLOT_COUNT) {
        return std::nullopt;
    }
    return row;
}

}  // namespace

bool Form1::onRowDragEvent(SlotIndex n, QEvent& event) {
    switch (event.type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto& drag = static_cast<QDragMoveEvent&>(event);
            const QMimeData& mime = *drag.mimeData();
            const std::optional<SlotIndex> row = draggedRow(mime);
            const bool accepted =
                row ? mainWindow_.rows().acceptsDrop(n, DropSource::Row, *row)
                    : mime.hasText() && mainWindow_.rows().acceptsDrop(n, DropSource::OtherProgram);
            if (accepted && drag.possibleActions().testFlag(Qt::CopyAction)) {
                drag.setDropAction(Qt::CopyAction);
                drag.accept();
            } else {
                drag.ignore();
            }
            return true;
        }
        case QEvent::Drop: {
            auto& drop = static_cast<QDropEvent&>(event);
            const QMimeData& mime = *drop.mimeData();
            if (const std::optional<SlotIndex> row = draggedRow(mime)) {
                mainWindow_.rows().onRowDrop(*row, n);
            } else if (mime.hasText()) {
                mainWindow_.rows().onTextDrop(
                    n, ClipboardRead{ClipboardRead::Outcome::Text, toUtf8(mime.text())});
            } else {
                mainWindow_.rows().onTextDrop(n, ClipboardRead{ClipboardRead::Outcome::NoText, {}});
            }
            drop.setDropAction(Qt::CopyAction);
            drop.accept();
            return true;
        }
        default:
            return false;
    }
}

std::optional<RowMenuChoice> Form1::runRowMenu(const RowMenu& menu, MenuPlace place) {
    QPoint at = QCursor::pos();
    if (place == MenuPlace::FocusedButton) {
        const FlatButton& button = rows_[static_cast<std::size_t>(menu.row)]->command1();
        at = button.mapToGlobal(QPoint{0, button.height()});
    }
    return runRowMenuPopup(menu, at, this);
}

std::optional<std::string> Form1::editSlotText(SlotIndex n, const SlotBoard::SharedText& text) {
    // Keys brought the editor: once it closes they go on where they were.
    const bool hadKeyboard = isActiveWindow();
    SlotEditorDialog dialog{n, toQString(*text), this};
    const std::optional<QString> edited = dialog.ask();
    if (hadKeyboard) {
        askForKeyboardFocus();
    }
    if (!edited) {
        return std::nullopt;
    }
    return toUtf8(*edited);
}

void Form1::followRow(SlotIndex from, SlotIndex to) {
    keyboard_->followRow(from, to);
}

void Form1::dragSlotText(SlotIndex n, SlotBoard::SharedText text) {
    auto* mime = new QMimeData;
    mime->setText(toQString(*text));
    mime->setData(ROW_FORMAT, QByteArray::number(QCoreApplication::applicationPid()) + ' ' +
                                  QByteArray::number(n));
    auto* drag = new QDrag{&rows_[static_cast<std::size_t>(n)]->command1()};
    drag->setMimeData(mime);
    // A copy: the slot keeps its text whatever the other program asks for.
    static_cast<void>(drag->exec(Qt::CopyAction, Qt::CopyAction));
}

void Form1::showRow(SlotIndex n, const RowLook& look) {
    if (keyboard_ != nullptr) {
        keyboard_->keepFocusReachable();  // before a P that has the focus is disabled
    }
    rows_[static_cast<std::size_t>(n)]->show(look);
}

void Form1::setTitle(std::string_view title) {
    setWindowTitle(toQString(title));
}

void Form1::setTopmost(Topmost topmost) {
    if (displayGone_) {
        return;
    }
    switch (topmost) {
        case Topmost::On:
            changeWindowFlag(Qt::WindowStaysOnTopHint, true);
            break;
        case Topmost::Off:
            changeWindowFlag(Qt::WindowStaysOnTopHint, false);
            break;
    }
}

void Form1::changeWindowFlag(Qt::WindowType flag, bool on) {
    Qt::WindowFlags flags = windowFlags();
    flags.setFlag(flag, on);
    if (flags == windowFlags()) {
        return;
    }
    // setWindowFlags() would recreate and hide the window; only the one hint changes here.
    overrideWindowFlags(flags);
    if (QWindow* handle = windowHandle()) {
        handle->setFlags(flags);
    }
}

Result Form1::putClipboardText(SlotBoard::SharedText text) {
    return qt::putClipboardText(std::move(text));
}

ClipboardRead Form1::getClipboardText() {
    return qt::getClipboardText();
}

void Form1::hideWindow() {
    // Qt maps a window again by itself when a minimised state is cleared, even a hidden window's,
    // and then without the states it gives a window it shows (above the others, no taskbar
    // button): the minimise is undone while the window is still there to take it.
    if (isMinimized()) {
        setWindowState(windowState() & ~Qt::WindowMinimized);
    }
    hiddenAt_ = framePosition();
    hide();
}

void Form1::showWindow() {
    // A window hidden from the minimised state would otherwise come back minimised.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    taskbarExclusion_.apply(*this);
    // A window manager places a window that is mapped again as if it were new, unless the window
    // says where it wants to be.
    // Qt skips a move to where it thinks the window already is, so the place is given to the
    // native window itself.
    if (const std::optional<QPoint> at = std::exchange(hiddenAt_, std::nullopt)) {
        move(*at);
        if (QWindow* handle = windowHandle()) {
            handle->setFramePosition(*at);
        }
    }
    show();
}

std::optional<WindowPosition> Form1::windowPosition() {
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
        return std::nullopt;  // a Wayland client is not told where its window is
    }
    const QPoint at = hiddenAt_ ? *hiddenAt_ : framePosition();
    return WindowPosition{at.x(), at.y()};
}

QPoint Form1::framePosition() const {
    return frameOrigin(*this).value_or(pos());
}

int Form1::windowWidth() {
    return frameGeometry().width();
}

std::vector<ScreenRect> Form1::screens() {
    std::vector<ScreenRect> areas;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->availableGeometry();
        areas.push_back(ScreenRect{area.x(), area.y(), area.width(), area.height()});
    }
    return areas;
}

void Form1::moveWindow(WindowPosition position) {
    move(position.left, position.top);
}

void Form1::raiseWindow() {
    setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    // The user asked for this window by starting it again: it takes the keyboard as well. Asked
    // for even when Qt still counts the window active: Qt learns that another program took the
    // focus only a moment after it did, and a start within that moment would be left behind it.
    askForKeyboardFocus();
}

TrayIcon Form1::showTrayIcon() {
    return tray_->show();
}

void Form1::removeTrayIcon() {
    if (displayGone_) {
        return;  // the icon went with the display
    }
    tray_->remove();
}

TrayIcon Form1::trayIconDocked() {
    return tray_->docked();
}

void Form1::startTrayIconCheck(std::chrono::milliseconds delay) {
    trayIconCheck_->start(delay);
}

void Form1::startTrayHoverTimer(std::chrono::milliseconds delay) {
    trayHover_->start(delay);
}

void Form1::beep() {
    QApplication::beep();
}

void Form1::runPendingEvents() {
    QCoreApplication::processEvents();
}

LoadFailureChoice Form1::askAfterFailedLoad(std::string_view path, std::string_view reason) {
    LoadFailureDialog dialog{toQString(path), toQString(reason), this};
    if (const std::optional<QRect> coming = placeBeforeShown()) {
        dialog.standBeside(*coming);
    }
    question_ = &dialog;
    const LoadFailureChoice choice = dialog.ask();
    question_ = nullptr;
    return choice;
}

// The window has not shown yet, so the desktop has not placed it: it takes a place of its own,
// which the question can stand beside. Nothing where the program cannot place its window.
std::optional<QRect> Form1::placeBeforeShown() {
    if (isVisible() || QGuiApplication::platformName() != QStringLiteral("xcb") ||
        screen() == nullptr) {
        return std::nullopt;
    }
    if (!testAttribute(Qt::WA_Moved)) {
        const QRect area = screen()->availableGeometry();
        const WindowPosition at =
            centredOn({area.x(), area.y(), area.width(), area.height()}, width(), height());
        move(at.left, at.top);
    }
    return QRect{pos(), size()};
}

SaveFailureChoice Form1::askAfterFailedSave(std::string_view path, std::string_view reason,
                                            SaveRetry retry) {
    SaveFailureDialog dialog{toQString(path), toQString(reason), retry, this};
    question_ = &dialog;
    const SaveFailureChoice choice = dialog.ask();
    question_ = nullptr;
    return choice;
}

std::optional<std::filesystem::path> Form1::askOtherSlotFile() {
    QFileDialog dialog{this, tr("Save the slots to")};
    dialog.setObjectName(QStringLiteral("SaveElsewhere"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({tr("Slot files (*.ini)"), tr("All files (*)")});
    dialog.setDefaultSuffix(QStringLiteral("ini"));
    question_ = &dialog;
    const int accepted = dialog.exec();
    question_ = nullptr;
    if (accepted != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return std::filesystem::path{dialog.selectedFiles().front().toStdU16String()};
}

void Form1::abandonQuestion() {
    if (question_ != nullptr) {
        question_->reject();
    }
}

void Form1::raiseQuestion() {
    if (question_ != nullptr) {
        question_->raise();
        question_->activateWindow();
    }
}

void Form1::showSaveProblem(std::string_view path, std::string_view reason) {
    if (saveProblem_ == nullptr) {
        saveProblem_ = new SaveProblemNote{this};
    }
    saveProblem_->say(toQString(path), toQString(reason));
}

void Form1::showHistoryProblem(std::string_view path, std::string_view reason) {
    if (historyProblem_ == nullptr) {
        historyProblem_ = new SaveProblemNote{this};
        historyProblem_->setObjectName(QStringLiteral("HistoryProblem"));
    }
    historyProblem_->sayHistory(toQString(path), toQString(reason));
}

void Form1::startSaveTimer(std::chrono::milliseconds delay) {
    saveTimer_->start(delay);
}

// Queued: the lambda runs on this window's thread, whichever thread posts it.
void Form1::postSaveFinished() {
    QMetaObject::invokeMethod(
        this, [this] { mainWindow_.onSaveFinished(); }, Qt::QueuedConnection);
}

void Form1::watchFiles(const std::vector<std::filesystem::path>& files) {
    for (const std::filesystem::path& path : files) {
        slotFileWatch_->watch(QFile::decodeName(QByteArray::fromStdString(path.native())));
    }
}

void Form1::startStillTimer(std::chrono::milliseconds delay) {
    stillTimer_->start(delay);
}

void Form1::postOutsideReadFinished() {
    QMetaObject::invokeMethod(
        this, [this] { mainWindow_.onOutsideReadFinished(); }, Qt::QueuedConnection);
}

void Form1::showClashNote(const std::vector<SlotIndex>& rows) {
    if (clashNote_ == nullptr) {
        clashNote_ = new ClashNote{this};
    }
    clashNote_->say(rows);
}

KeyGrab Form1::grabDesktopKey(const KeyChord& chord) {
    // Under Wayland an X11 grab hears only the keys that reach X11 programs: the desktop's
    // portal binds the key where it offers one.
    if (qEnvironmentVariable("XDG_SESSION_TYPE") == QStringLiteral("wayland") &&
        qEnvironmentVariableIsSet("WAYLAND_DISPLAY")) {
        return askPortalForKey(chord);
    }
    return desktopKeyGrab_->grab(chord);
}

KeyGrab Form1::askPortalForKey(const KeyChord& chord) {
    portalKey_ = new PortalDesktopKey{this};
    connect(portalKey_, &PortalDesktopKey::pressed, this, [this] { desktopKey_.onDesktopKey(); });
    connect(portalKey_, &PortalDesktopKey::bound, this,
            [this](const QString& words) { desktopKey_.onKeyBound(toUtf8(words)); });
    connect(portalKey_, &PortalDesktopKey::refused, this, [this] { desktopKey_.onKeyRefused(); });
    // The portal names the window its dialog belongs to in this form.
    const QString parent = QStringLiteral("x11:%1").arg(winId(), 0, 16);
    return portalKey_->ask(chord, Phrases::desktopKeyPurpose(), parent) ? KeyGrab::Asked
                                                                        : KeyGrab::NotOffered;
}

void Form1::setTrayTip(std::string_view tip) {
    tray_->setTip(toQString(tip));
}

void Form1::sayDesktopKeyProblem(DesktopKeyProblem problem, std::string_view key) {
    if (keyProblem_ == nullptr) {
        keyProblem_ = new SaveProblemNote{this};
        keyProblem_->setObjectName(QStringLiteral("DesktopKeyProblem"));
    }
    keyProblem_->tell(tr("Harumo: desktop key"),
                      Phrases::desktopKeyProblem(problem, toQString(key)));
}

KeyboardHolder Form1::rememberKeyboardHolder() {
    return keyboardReturn_->remember(static_cast<std::uint32_t>(winId()));
}

void Form1::takeKeyboardForChoice(SlotIndex n) {
    keyboard_->focus({FocusKind::Command1, n});
    // A grab's press is no event of Qt's windows, so Qt's own request for the focus carries an
    // older time, which a window manager may hold against it.
    keyboardReturn_->activate(static_cast<std::uint32_t>(winId()),
                              desktopKeyGrab_->lastPressTime());
}

void Form1::giveKeyboardBack() {
    QToolTip::hideText();
    keyboardReturn_->giveBack(desktopKeyGrab_->lastPressTime());
}

void Form1::pasteWhenBack() {
    keyboardReturn_->pasteWhenBack(static_cast<std::uint32_t>(winId()));
}

void Form1::reportOnConsole(std::string_view message) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
    std::fflush(stderr);
}

}  // namespace harumo::qt
