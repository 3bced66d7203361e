#include "app/display_choice.h"

#include <xcb/xcb.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/start_phrases.h"
#include "window/qt/ui_language.h"

namespace harumo {

namespace {

// The platform the user named, by the environment or on the command line; empty when none.
QByteArray chosenPlatform(int argc, char** argv) {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        return qgetenv("QT_QPA_PLATFORM");
    }
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0) {
            return argv[i + 1];
        }
    }
    return {};
}

bool displayNamed(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-display") == 0 || std::strcmp(argv[i], "--display") == 0) {
            return true;
        }
    }
    return false;
}

bool x11Reachable() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool reached = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return reached;
}

int sayOnce(int argc, char** argv, QString (*line)()) {
    QCoreApplication app{argc, argv};
    qt::installTranslation(app);
    std::fprintf(stderr, "%s\n", line().toLocal8Bit().constData());
    return EXIT_FAILURE;
}

}  // namespace

void preferX11(int argc, char** argv) {
    const bool both =
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && !qEnvironmentVariableIsEmpty("DISPLAY");
    if (both && chosenPlatform(argc, argv).isEmpty()) {
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
}

bool x11Chosen(int argc, char** argv) {
    const QByteArray platform = chosenPlatform(argc, argv);
    return platform.isEmpty() ? qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
                              : platform.startsWith("xcb");
}

std::optional<int> endWithoutDisplay(int argc, char** argv) {
    if (!x11Chosen(argc, argv) || displayNamed(argc, argv)) {
        return std::nullopt;  // Wayland, or a platform or display of the user's choice
    }
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        return sayOnce(argc, argv, &StartPhrases::noDisplay);
    }
    if (!x11Reachable()) {
        return sayOnce(argc, argv, [] {
            return StartPhrases::displayUnreachable(qEnvironmentVariable("DISPLAY"));
        });
    }
    return std::nullopt;
}

}  // namespace harumo
