#pragma once

#include <QDBusMessage>
#include <QObject>
#include <QString>

#include "window/key_chord.h"

namespace harumo::qt {

// The desktop key in a Wayland session, where no X11 grab hears the keys of Wayland programs:
// the desktop's global shortcuts portal binds it, usually after asking the user, and reports each
// press. Only the portal itself is listened to: a signal from any other peer on the bus is
// dropped, so that no program can press the key for the user.
class PortalDesktopKey : public QObject {
    Q_OBJECT
public:
    explicit PortalDesktopKey(QObject* parent);

    // False when the session has no bus to ask; the answer comes as bound() or refused().
    bool ask(const KeyChord& chord, const QString& description, const QString& parentWindow);

signals:
    void bound(const QString& desktopsWords);
    void refused();
    void pressed();

private slots:
    void onPortalFound(const QDBusMessage& reply);
    void onSessionResponse(const QDBusMessage& message);
    void onBindResponse(const QDBusMessage& message);
    void onActivated(const QDBusMessage& message);

private:
    // Where the portal will answer a request made with this token.
    QString requestPath(const QString& token) const;
    bool fromPortal(const QDBusMessage& message) const;
    void request(const QDBusMessage& call, const QString& token, QString& pending,
                 const char* slot);
    bool listenForResponse(const QString& path, const char* slot);
    void stopListening(const QString& path, const char* slot);
    void bind();

    QString trigger_;
    QString description_;
    QString parentWindow_;
    QString portal_;  // the portal's unique name on the bus, once it has answered
    QString sessionRequest_;
    QString bindRequest_;
    QString session_;
};

}  // namespace harumo::qt
