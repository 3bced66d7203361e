#include "window/qt/system_tray.h"

#include <QEvent>
#include <QMetaObject>
#include <QSystemTrayIcon>
#include <utility>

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
    trayIcon_->show();
    return TrayIcon::Shown;
}

void SystemTray::remove() {
    if (trayIcon_ != nullptr) {
        trayIcon_->hide();
    }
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
