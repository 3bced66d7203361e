#include "window/qt/portal_desktop_key.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QList>
#include <QRandomGenerator>
#include <QVariantMap>
#include <optional>

#include "window/qt/qt_text.h"
#include "window/shortcut_trigger.h"

namespace harumo::qt {

namespace {

const QString PORTAL = QStringLiteral("org.freedesktop.portal.Desktop");
const QString PORTAL_PATH = QStringLiteral("/org/freedesktop/portal/desktop");
const QString SHORTCUTS = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString REQUEST = QStringLiteral("org.freedesktop.portal.Request");
const QString SHORTCUT_ID = QStringLiteral("show");
constexpr int CALL_TIMEOUT_MS = 10'000;  // a portal started on demand takes a moment

// One entry of the portal's list of shortcuts: an identifier and its properties.
struct PortalShortcut {
    QString id;
    QVariantMap properties;
};

QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut) {
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut) {
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

}  // namespace

}  // namespace harumo::qt

Q_DECLARE_METATYPE(harumo::qt::PortalShortcut)

namespace harumo::qt {

namespace {

QString newToken() {
    return QStringLiteral("harumo%1").arg(QRandomGenerator::global()->generate());
}

// A path handed over as an object path or, as the portal's session handle is, as a string.
QString pathIn(const QVariant& value) {
    if (value.metaType() == QMetaType::fromType<QDBusObjectPath>()) {
        return value.value<QDBusObjectPath>().path();
    }
    return value.toString();
}

// A response's code (0 when granted) and its results.
std::optional<QVariantMap> grantedResults(const QDBusMessage& message) {
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() < 2 || arguments[0].toUInt() != 0) {
        return std::nullopt;
    }
    return qdbus_cast<QVariantMap>(arguments[1]);
}

}  // namespace

PortalDesktopKey::PortalDesktopKey(QObject* parent) : QObject{parent} {
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<QList<PortalShortcut>>();
}

bool PortalDesktopKey::ask(const KeyChord& chord, const QString& description,
                           const QString& parentWindow) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return false;
    }
    trigger_ = toQString(shortcutTrigger(chord));
    description_ = description;
    parentWindow_ = parentWindow;
    // A portal without the interface says so here: the key is then not offered.
    QDBusMessage version = QDBusMessage::createMethodCall(
        PORTAL, PORTAL_PATH, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    version << SHORTCUTS << QStringLiteral("version");
    auto* watcher = new QDBusPendingCallWatcher{bus.asyncCall(version, CALL_TIMEOUT_MS), this};
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        onPortalFound(w->reply());
    });
    return true;
}

void PortalDesktopKey::onPortalFound(const QDBusMessage& reply) {
    if (reply.type() != QDBusMessage::ReplyMessage || reply.service().isEmpty()) {
        emit refused();
        return;
    }
    portal_ = reply.service();  // the one peer whose signals count from now on
    const QString token = newToken();
    QDBusMessage create = QDBusMessage::createMethodCall(portal_, PORTAL_PATH, SHORTCUTS,
                                                         QStringLiteral("CreateSession"));
    create << QVariantMap{{QStringLiteral("handle_token"), token},
                          {QStringLiteral("session_handle_token"), newToken()}};
    request(create, token, sessionRequest_, SLOT(onSessionResponse(QDBusMessage)));
}

// The portal answers a request with a Response on a path of the request's own: it is listened on
// before the call, so that no answer is missed, and again where an older portal names another.
void PortalDesktopKey::request(const QDBusMessage& call, const QString& token, QString& pending,
                               const char* slot) {
    pending = requestPath(token);
    if (!listenForResponse(pending, slot)) {
        emit refused();
        return;
    }
    auto* watcher = new QDBusPendingCallWatcher{
        QDBusConnection::sessionBus().asyncCall(call, CALL_TIMEOUT_MS), this};
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, &pending, slot](QDBusPendingCallWatcher* w) {
                w->deleteLater();
                const QDBusMessage answer = w->reply();
                if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty()) {
                    stopListening(pending, slot);
                    emit refused();
                    return;
                }
                const QString path = pathIn(answer.arguments().constFirst());
                if (path != pending) {
                    stopListening(pending, slot);
                    pending = path;
                    listenForResponse(pending, slot);
                }
            });
}

void PortalDesktopKey::onSessionResponse(const QDBusMessage& message) {
    if (!fromPortal(message) || message.path() != sessionRequest_) {
        return;
    }
    stopListening(sessionRequest_, SLOT(onSessionResponse(QDBusMessage)));
    const std::optional<QVariantMap> results = grantedResults(message);
    if (!results) {
        emit refused();
        return;
    }
    session_ = pathIn(results->value(QStringLiteral("session_handle")));
    if (session_.isEmpty() || !QDBusConnection::sessionBus().connect(
                                  portal_, PORTAL_PATH, SHORTCUTS, QStringLiteral("Activated"),
                                  this, SLOT(onActivated(QDBusMessage)))) {
        emit refused();
        return;
    }
    bind();
}

void PortalDesktopKey::bind() {
    const QString token = newToken();
    const QList<PortalShortcut> shortcuts{{SHORTCUT_ID,
                                           {{QStringLiteral("description"), description_},
                                            {QStringLiteral("preferred_trigger"), trigger_}}}};
    QDBusMessage call = QDBusMessage::createMethodCall(portal_, PORTAL_PATH, SHORTCUTS,
                                                       QStringLiteral("BindShortcuts"));
    call << QVariant::fromValue(QDBusObjectPath{session_}) << QVariant::fromValue(shortcuts)
         << parentWindow_ << QVariantMap{{QStringLiteral("handle_token"), token}};
    request(call, token, bindRequest_, SLOT(onBindResponse(QDBusMessage)));
}

void PortalDesktopKey::onBindResponse(const QDBusMessage& message) {
    if (!fromPortal(message) || message.path() != bindRequest_) {
        return;
    }
    stopListening(bindRequest_, SLOT(onBindResponse(QDBusMessage)));
    const std::optional<QVariantMap> results = grantedResults(message);
    if (!results) {
        emit refused();
        return;
    }
    QString words;
    const auto shortcuts =
        qdbus_cast<QList<PortalShortcut>>(results->value(QStringLiteral("shortcuts")));
    for (const PortalShortcut& shortcut : shortcuts) {
        if (shortcut.id == SHORTCUT_ID) {
            words = shortcut.properties.value(QStringLiteral("trigger_description")).toString();
        }
    }
    emit bound(words);
}

void PortalDesktopKey::onActivated(const QDBusMessage& message) {
    const QList<QVariant> arguments = message.arguments();
    if (!fromPortal(message) || arguments.size() < 2 || pathIn(arguments[0]) != session_ ||
        arguments[1].toString() != SHORTCUT_ID) {
        return;
    }
    emit pressed();
}

QString PortalDesktopKey::requestPath(const QString& token) const {
    QString sender = QDBusConnection::sessionBus().baseService();
    sender.remove(0, 1);  // the leading ':'
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return PORTAL_PATH + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;
}

// The bus vouches for a message's sender; a peer that is not the portal may still address a
// signal to this program directly, past every match rule.
bool PortalDesktopKey::fromPortal(const QDBusMessage& message) const {
    return !portal_.isEmpty() && message.service() == portal_;
}

bool PortalDesktopKey::listenForResponse(const QString& path, const char* slot) {
    return QDBusConnection::sessionBus().connect(portal_, path, REQUEST, QStringLiteral("Response"),
                                                 this, slot);
}

void PortalDesktopKey::stopListening(const QString& path, const char* slot) {
    QDBusConnection::sessionBus().disconnect(portal_, path, REQUEST, QStringLiteral("Response"),
                                             this, slot);
}

}  // namespace harumo::qt
