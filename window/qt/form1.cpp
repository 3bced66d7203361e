#include "window/qt/form1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QWindow>
#include <cstdio>
#include <string>
#include <utility>

#include "window/layout.h"
#include "window/qt/accessible_roles.h"
#include "window/qt/flat_button.h"
#include "window/qt/phrases.h"
#include "window/qt/program_icon.h"
#include "window/qt/qt_text.h"
#include "window/qt/save_failure_dialog.h"
#include "window/qt/scratch_box.h"
#include "window/qt/slot_row.h"
#include "window/qt/system_clipboard.h"
#include "window/qt/system_tray.h"
#include "window/qt/x11_desktop.h"

namespace harumo::qt {

namespace {

MouseButtons mouseButtonsOf(Qt::MouseButtons held) {
    MouseButtons buttons = MouseButtons::None;
    if (held.testFlag(Qt::LeftButton)) {
        buttons = buttons | MouseButtons::Left;
    }
    if (held.testFlag(Qt::RightButton)) {
        buttons = buttons | MouseButtons::Right;
    }
    if (held.testFlag(Qt::MiddleButton)) {
        buttons = buttons | MouseButtons::Middle;
    }
    return buttons;
}

// A small title bar with a close box only; no taskbar button, above ordinary windows.
constexpr Qt::WindowFlags FORM1_FLAGS = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                        Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint;

}  // namespace

Form1::Form1(SlotFile file)
    : QWidget{nullptr, FORM1_FLAGS},
      previewPhrases_{Phrases::preview()},
      namePhrases_{Phrases::names()},
      mainWindow_{*this, std::move(file)} {
    createForm();
    createRows();
    createCommand2();
    createText2();
    createTray();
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
}

void Form1::connectRow(SlotIndex n) {
    SlotRow& row = *rows_[static_cast<std::size_t>(n)];
    connect(&row.comC(), &FlatButton::clicked, this, [this, n] { mainWindow_.onLockClick(n); });
    connect(&row.command1(), &FlatButton::clicked, this, [this, n] { mainWindow_.onCopyClick(n); });
    connect(&row.comP(), &FlatButton::clicked, this, [this, n] { mainWindow_.onPasteClick(n); });
    connect(&row.comC(), &FlatButton::hovered, this,
            [this] { mainWindow_.onButtonHover(ButtonKind::Lock); });
    connect(&row.command1(), &FlatButton::hovered, this,
            [this] { mainWindow_.onButtonHover(ButtonKind::Copy); });
    connect(&row.comP(), &FlatButton::hovered, this,
            [this] { mainWindow_.onButtonHover(ButtonKind::Paste); });
}

void Form1::connectControls() {
    for (SlotIndex n = 0; n < SLOT_COUNT; ++n) {
        connectRow(n);
    }
    connect(command2_, &FlatButton::clicked, this, [this] { mainWindow_.onTrayButtonClick(); });
    connect(command2_, &FlatButton::hovered, this,
            [this] { mainWindow_.onButtonHover(ButtonKind::Tray); });
    connect(tray_, &SystemTray::activity, this, [this] { mainWindow_.onTrayIconActivity(); });
}

void Form1::start() {
    mainWindow_.onLoad();
    leaveOutOfTaskbar(*this);
    show();
}

void Form1::closeFrom(CloseOrigin origin) {
    if (saveFailure_ != nullptr) {
        // The user is being asked about a failed save, and now the program must end without
        // waiting: the answer can no longer come, so the reason goes where it can still be read.
        reportOnConsole(saveFailure_->summary());
        saveFailure_->giveUp();
        return;
    }
    switch (mainWindow_.onCloseRequest(origin)) {
        case AfterClose::Quit:
            finish();
            break;
        case AfterClose::KeepRunning:
            break;
    }
}

void Form1::closeAtExit() {
    if (finished_) {
        return;
    }
    displayGone_ = true;
    closeFrom(CloseOrigin::SessionEnd);
}

void Form1::finish() {
    if (finished_) {
        return;
    }
    finished_ = true;
    if (displayGone_) {
        return;  // already on the way out
    }
    hide();
    // A tool window's closing does not end a Qt program by itself.
    QCoreApplication::quit();
}

void Form1::closeEvent(QCloseEvent* event) {
    if (finished_) {
        event->accept();
        return;
    }
    event->ignore();
    // The close box comes from the window system; a close that Qt itself sends comes from the
    // end of the program, where nobody may be there to answer.
    closeFrom(event->spontaneous() ? CloseOrigin::User : CloseOrigin::SessionEnd);
}

void Form1::changeEvent(QEvent* event) {
    // An active window may get keys at any moment, and they are the scratch box's to take.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        static_cast<void>(text2_->editor());
    }
    QWidget::changeEvent(event);
}

void Form1::mouseMoveEvent(QMouseEvent* event) {
    mainWindow_.onBackgroundMouseMove(mouseButtonsOf(event->buttons()));
}

void Form1::showRow(SlotIndex n, const RowLook& look) {
    const SlotBoard& board = mainWindow_.board();
    const LockState state = board.lockState(n);
    rows_[static_cast<std::size_t>(n)]->show(
        look, rowNames(n, look.label, state, namePhrases_),
        toQString(slotPreview(board.text(n), state, previewPhrases_)));
}

void Form1::setTitle(std::string_view title) {
    setWindowTitle(toQString(title));
}

void Form1::setTopmost(Topmost topmost) {
    if (displayGone_) {
        return;
    }
    Qt::WindowFlags flags = windowFlags();
    switch (topmost) {
        case Topmost::On:
            flags |= Qt::WindowStaysOnTopHint;
            break;
        case Topmost::Off:
            flags &= ~Qt::WindowStaysOnTopHint;
            break;
    }
    if (flags == windowFlags()) {
        return;
    }
    // setWindowFlags() would recreate and hide the window; only the stacking hint changes here.
    overrideWindowFlags(flags);
    if (QWindow* handle = windowHandle()) {
        handle->setFlags(flags);
    }
}

Result Form1::putClipboardText(std::string_view text) {
    return qt::putClipboardText(text);
}

ClipboardRead Form1::getClipboardText() {
    return qt::getClipboardText();
}

void Form1::hideWindow() {
    hide();
}

void Form1::showWindow() {
    leaveOutOfTaskbar(*this);
    show();
}

void Form1::raiseWindow() {
    setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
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

void Form1::beep() {
    QApplication::beep();
}

void Form1::runPendingEvents() {
    QCoreApplication::processEvents();
}

SaveFailureChoice Form1::askAfterFailedSave(std::string_view path, std::string_view reason) {
    SaveFailureDialog dialog{toQString(path), toQString(reason), this};
    saveFailure_ = &dialog;
    const SaveFailureChoice choice = dialog.ask();
    saveFailure_ = nullptr;
    return choice;
}

void Form1::reportOnConsole(std::string_view message) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
    std::fflush(stderr);
}

}  // namespace harumo::qt
