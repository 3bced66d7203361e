#pragma once

#include <QIcon>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "window/tray_hider.h"
#include "window/window_ui.h"

class QMenu;
class QSystemTrayIcon;

namespace harumo::qt {

// The tray icon, built the first time it is needed. The pointer reports the tray gives about it
// come out as activity() (clicks, the wheel) or pointerOver(), one event-loop pass later: the
// report is delivered by a widget that hiding the icon destroys, so acting at once would pull it
// out from under its own event.
class SystemTray : public QObject {
    Q_OBJECT
public:
    SystemTray(QIcon icon, QString tip, QObject* parent);
    ~SystemTray() override;
    SystemTray(const SystemTray&) = delete;
    SystemTray& operator=(const SystemTray&) = delete;

    // Puts the icon up; one already up is put up afresh, so that a tray that started since
    // is asked to show it.
    TrayIcon show();
    void remove();
    TrayIcon docked() const;  // whether the tray shows the icon by now
    void setTip(const QString& tip);

signals:
    void activity();
    void pointerOver();  // the pointer came onto the icon
    // The icon's menu (a right click; on a StatusNotifier tray the tray opens it): opened, closed,
    // and what was chosen in it, each one event-loop pass later as the activity.
    void menuOpened();
    void menuClosed();
    void menuChosen(TrayMenuChoice choice);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void buildMenu();
    void later(std::function<void()> signal);

    QIcon icon_;
    QString tip_;
    QSystemTrayIcon* trayIcon_ = nullptr;
    std::unique_ptr<QMenu> menu_;  // a menu has no parent widget to own it
};

}  // namespace harumo::qt
