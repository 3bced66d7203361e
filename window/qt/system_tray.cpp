#include "window/qt/system_tray.h"

#include <QApplication>
#include <QEvent>
#include <QMetaObject>
#include <QSystemTrayIcon>
#include <QWidget>
#include <utility>

#include "window/qt/tray_host_watch.h"

namespace harumo::qt {

SystemTray::SystemTray(QIcon icon, QString tip, QObject* parent)
    : QObject{parent}, icon_{std::move(icon)}, tip_{std::move(tip)} {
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
    // Clicks of every button, double clicks and the context-menu request all count.
    connect(trayIcon_, &QSystemTrayIcon::activated, this, &SystemTray::activity,
            Qt::QueuedConnection);
    trayIcon_->installEventFilter(this);
}

bool SystemTray::eventFilter(QObject* watched, QEvent* event) {
    if (watched != trayIcon_) {
        return false;
    }
    switch (event->type()) {
        case QEvent::ToolTip:  // an XEmbed tray reports the pointer resting on the icon this way
        case QEvent::Wheel:
            QMetaObject::invokeMethod(this, &SystemTray::activity, Qt::QueuedConnection);
            return true;
        default:
            return false;
    }
}

}  // namespace harumo::qt
