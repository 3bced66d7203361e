#include "app/qt_command_line.h"

#include <QCoreApplication>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/start_phrases.h"
#include "window/command_line.h"
#include "window/qt/ui_language.h"

namespace harumo {

namespace {

// The options QGuiApplication, QApplication and the X11 platform read themselves.
constexpr std::array<std::string_view, 6> QT_FLAGS{"-reverse", "-widgetcount", "-nograb",
                                                   "-dograb",  "-sync",        "-cmap"};
constexpr std::array<std::string_view, 19> QT_WITH_VALUES{"-platform",      "-platformpluginpath",
                                                          "-platformtheme", "-plugin",
                                                          "-qmljsdebugger", "-qwindowgeometry",
                                                          "-qwindowicon",   "-qwindowtitle",
                                                          "-session",       "-style",
                                                          "-stylesheet",    "-display",
                                                          "-geometry",      "-name",
                                                          "-title",         "-visual",
                                                          "-ncols",         "-im",
                                                          "-inputstyle"};

void print(std::FILE* stream, const std::string& text) {
    std::fputs(text.c_str(), stream);
    std::fflush(stream);
}

}  // namespace

std::optional<int> answerCommandLine(int argc, char** argv, std::string& slotFile) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const CommandLine line = readCommandLine(arguments, {QT_FLAGS, QT_WITH_VALUES});
    if (line.request == StartRequest::Run) {
        slotFile = line.slotFile;
        return std::nullopt;
    }
    // A core application needs no display, and gives the words their language.
    QCoreApplication app{argc, argv};
    qt::installTranslation(app);
    const std::string program = "harumo";
    switch (line.request) {
        case StartRequest::Help:
            print(stdout, helpText(StartPhrases::commandLine(), program));
            return EXIT_SUCCESS;
        case StartRequest::Version:
            print(stdout, versionText());
            return EXIT_SUCCESS;
        case StartRequest::Refused:
            print(stderr, refusalText(StartPhrases::commandLine(), program, line.refused));
            return 2;  // a usage error, as command-line tools say it
        case StartRequest::Run:
            break;
    }
    return std::nullopt;
}

}  // namespace harumo
