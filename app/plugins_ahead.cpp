#include "app/plugins_ahead.h"

#include <QLibrary>
#include <QLibraryInfo>
#include <QString>

namespace harumo {

void loadX11PluginsAhead() {
    const QString plugins = QLibraryInfo::path(QLibraryInfo::PluginsPath);
    for (const char* plugin : {"/platforms/libqxcb.so",
                               "/platforminputcontexts/libcomposeplatforminputcontextplugin.so"}) {
        // Never unloaded: Qt's own load of the same file shares it.
        QLibrary library{plugins + QLatin1String{plugin}};
        static_cast<void>(library.load());
    }
    // The platform plugin's cursors, which it loads by this name.
    QLibrary cursors{QStringLiteral("Xcursor"), 1};
    static_cast<void>(cursors.load());
}

}  // namespace harumo
