#include "window/qt/system_tray.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QMetaObject>
#include <QSystemTrayIcon>
#include <QWidget>
#include <utility>

#include "window/qt/tray_host_watch.h"

namespace harumo::qt {

SystemTray::SystemTray(QIcon icon, QString tip, QObject* parent)
    : QObject{parent}, icon_{std::move(icon)}, tip_{std::move(tip)} {
}

SystemTray::~SystemTray() = default;

void SystemTray::setTip(const QString& tip) {
    tip_ = tip;
    if (trayIcon_ != nullptr) {
        trayIcon_->setToolTip(tip_);
    }
}

TrayIcon SystemTray::show() {
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        return TrayIcon::NotShown;
    }
    if (trayIcon_ == nullptr) {
        build();
    }
    if (trayIcon_->isVisible()) {
        trayIcon_->hide();
    }
    trayIcon_->show();
    return TrayIcon::Shown;
}

void SystemTray::remove() {
    if (trayIcon_ != nullptr) {
        trayIcon_->hide();
    }
}

// On an XEmbed tray the icon is a small window of Qt's own, which the tray takes into itself.
// Where Qt reaches the tray some other way (over D-Bus) there is no such window, and the icon is
// in that tray's hands.
TrayIcon SystemTray::docked() const {
    if (trayIcon_ == nullptr || !trayIcon_->isVisible()) {
        return TrayIcon::NotShown;
    }
    bool iconWindowFound = false;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QWidget* window : windows) {
        if (!window->inherits("QSystemTrayIconSys") ||
            !window->testAttribute(Qt::WA_WState_Created)) {
            continue;
        }
        iconWindowFound = true;
        switch (iconWindowState(window->effectiveWinId())) {
            case IconWindow::Embedded:
            case IconWindow::Unknown:
                return TrayIcon::Shown;
            case IconWindow::NotEmbedded:
                break;
        }
    }
    return iconWindowFound ? TrayIcon::NotShown : TrayIcon::Shown;
}

void SystemTray::build() {
    trayIcon_ = new QSystemTrayIcon{icon_, this};
    trayIcon_->setToolTip(tip_);
    buildMenu();
    // Clicks of every button and double clicks count; the right click opens the menu instead.
    connect(trayIcon_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason != QSystemTrayIcon::Context) {
                    later([this] { emit activity(); });
                }
            });
    trayIcon_->installEventFilter(this);
}

void SystemTray::buildMenu() {
    menu_ = std::make_unique<QMenu>();
    menu_->setObjectName(QStringLiteral("TrayMenu"));
    connect(menu_->addAction(tr("&Show")), &QAction::triggered, this,
            [this] { later([this] { emit menuChosen(TrayMenuChoice::Show); }); });
    connect(menu_->addAction(tr("&Quit")), &QAction::triggered, this,
            [this] { later([this] { emit menuChosen(TrayMenuChoice::Quit); }); });
    connect(menu_.get(), &QMenu::aboutToShow, this,
            [this] { later([this] { emit menuOpened(); }); });
    connect(menu_.get(), &QMenu::aboutToHide, this,
            [this] { later([this] { emit menuClosed(); }); });
    trayIcon_->setContextMenu(menu_.get());
}

void SystemTray::later(std::function<void()> signal) {
    QMetaObject::invokeMethod(this, std::move(signal), Qt::QueuedConnection);
}

bool SystemTray::eventFilter(QObject* watched, QEvent* event) {
    if (watched != trayIcon_) {
        return false;
    }
    switch (event->type()) {
        case QEvent::ToolTip:  // an XEmbed tray reports the pointer coming onto the icon this way
            later([this] { emit pointerOver(); });
            return true;
        case QEvent::Wheel:
            later([this] { emit activity(); });
            return true;
        default:
            return false;
    }
}

}  // namespace harumo::qt
