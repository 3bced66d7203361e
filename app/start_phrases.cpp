#include "app/start_phrases.h"

namespace harumo {

CommandLineWords StartPhrases::commandLine() {
    return CommandLineWords{
        .usage = tr("Usage: %1 [OPTION]").toStdString(),
        .about = tr("Twenty text slots beside the clipboard, in one small window that stays "
                    "above the others.")
                     .toStdString(),
        .helpOption = tr("show this help and end").toStdString(),
        .versionOption = tr("show the version and end").toStdString(),
        .fileOption =
            tr("keep the slots in FILE instead of date.ini beside the program").toStdString(),
        .unknownOption = tr("%1: unknown option %2").toStdString(),
        .missingValue = tr("%1: the option %2 needs the name of a file").toStdString(),
    };
}

QString StartPhrases::noDisplay() {
    return tr(
        "harumo: there is no display to show the window on (neither DISPLAY nor "
        "WAYLAND_DISPLAY is set)");
}

QString StartPhrases::displayUnreachable(const QString& display) {
    return tr("harumo: cannot open the display %1").arg(display);
}

}  // namespace harumo
