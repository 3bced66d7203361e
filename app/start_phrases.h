#pragma once

#include <QCoreApplication>
#include <QString>

#include "window/command_line.h"

namespace harumo {

// The words a start says before there is a window, in the user's language.
class StartPhrases {
    Q_DECLARE_TR_FUNCTIONS(StartPhrases)
public:
    static CommandLineWords commandLine();
    static QString noDisplay();
    static QString displayUnreachable(const QString& display);
};

}  // namespace harumo
