#include "app/bus_search.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QList>
#include <QtGlobal>

namespace harumo {

namespace {

// Where the session bus of a user who has one listens, as the D-Bus library looks for it
// before it launches a bus of its own.
bool userBusSocketThere() {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    struct stat socket {};
    return !runtime.isEmpty() && ::stat((runtime + "/bus").constData(), &socket) == 0;
}

// The D-Bus library runs dbus-launch from its own folder, then from the search path.
bool busLauncherThere() {
    if (::access("/usr/bin/dbus-launch", X_OK) == 0) {
        return true;
    }
    for (const QByteArray& folder : qgetenv("PATH").split(':')) {
        const QByteArray launcher = (folder.isEmpty() ? QByteArray{"."} : folder) + "/dbus-launch";
        if (::access(launcher.constData(), X_OK) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

void skipHopelessBusSearch() {
    if (!qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS") && !userBusSocketThere() &&
        !busLauncherThere()) {
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    }
}

}  // namespace harumo
