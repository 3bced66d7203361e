#pragma once

#include <QIcon>
#include <QObject>
#include <QString>

#include "window/window_ui.h"

class QSystemTrayIcon;

namespace harumo::qt {

// The tray icon, built the first time it is needed. Every pointer report the tray gives about it
// comes out as activity(), one event-loop pass later: the report is delivered by a widget that
// hiding the icon destroys, so acting at once would pull it out from under its own event.
class SystemTray : public QObject {
    Q_OBJECT
public:
    SystemTray(QIcon icon, QString tip, QObject* parent);

    // Puts the icon up; one already up is put up afresh, so that a tray that started since
    // is asked to show it.
    TrayIcon show();
    void remove();
    TrayIcon docked() const;  // whether the tray shows the icon by now

signals:
    void activity();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();

    QIcon icon_;
    QString tip_;
    QSystemTrayIcon* trayIcon_ = nullptr;
};

}  // namespace harumo::qt
