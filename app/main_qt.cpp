// The Linux program: one window, the event loop, and every way the program can be asked to end.
#include <QApplication>
#include <QScopeGuard>
#include <QSessionManager>
#include <QThreadPool>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "app/bus_search.h"
#include "app/display_choice.h"
#include "app/font_warm_up.h"
#include "app/guarded_application.h"
#include "app/plugins_ahead.h"
#include "app/qt_command_line.h"
#include "app/quit_signals.h"
#include "store/slot_file.h"
#include "store/slot_file_location.h"
#include "store/store_wording.h"
#include "window/qt/form1.h"
#include "window/qt/phrases.h"
#include "window/qt/prompt_tooltip_style.h"
#include "window/qt/single_instance.h"
#include "window/qt/ui_language.h"

namespace {

// Qt calls exit() itself when the connection to the display breaks, as it does when an X session
// ends without telling its programs; the slots are saved from there.
harumo::qt::Form1* openForm = nullptr;

void closeOpenFormAtExit() {
    if (openForm != nullptr) {
        openForm->closeAtExit();
    }
}

struct OpenFormGuard {
    explicit OpenFormGuard(harumo::qt::Form1& form) {
        openForm = &form;
        std::atexit(closeOpenFormAtExit);
    }
    ~OpenFormGuard() { openForm = nullptr; }
    OpenFormGuard(const OpenFormGuard&) = delete;
    OpenFormGuard& operator=(const OpenFormGuard&) = delete;
};

// The folder's real bytes: a name that is not valid UTF-8 would not survive a QString.
std::filesystem::path executableDir() {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error && exe.is_absolute()) {
        return exe.parent_path();
    }
    return std::filesystem::path{QCoreApplication::applicationDirPath().toStdU16String()};
}

// A second start on the same slot file brings the running program's window to the front and
// ends there, before it could read or write the file.
std::optional<int> endIfAlreadyRunning(harumo::qt::SingleInstance& instance) {
    const harumo::ClaimOutcome claimed = instance.claim();
    switch (claimed.claim) {
        case harumo::InstanceClaim::First:
            return std::nullopt;
        case harumo::InstanceClaim::Refused:
            std::fprintf(stderr, "harumo: %s\n", claimed.reason.c_str());
            instance.tellRefused(claimed.reason);
            return EXIT_FAILURE;
        case harumo::InstanceClaim::HandedOver:
            return EXIT_SUCCESS;
        case harumo::InstanceClaim::NoAnswer:
            break;
    }
    std::fprintf(stderr, "harumo: %s\n", claimed.reason.c_str());
    instance.tellNoAnswer();
    return EXIT_FAILURE;
}

}  // namespace

int main(int argc, char** argv) {
    std::string namedSlotFile;
    if (const std::optional<int> answered = harumo::answerCommandLine(argc, argv, namedSlotFile)) {
        return *answered;
    }
    harumo::preferX11(argc, argv);
    if (const std::optional<int> code = harumo::endWithoutDisplay(argc, argv)) {
        return *code;
    }
    harumo::skipHopelessBusSearch();
    if (harumo::x11Chosen(argc, argv)) {
        harumo::loadX11PluginsAhead();
    }
    harumo::FontWarmUp fonts;
    harumo::GuardedApplication app{argc, argv};
    // Qt hands a fill of many lines, as a scroll bar's, to helper threads and waits for them:
    // for a window this small one helper is as fast as four, and starts sooner.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    QApplication::setQuitOnLastWindowClosed(false);  // the close sequence decides when to end
    QApplication::setStyle(new harumo::qt::PromptTooltipStyle);
    harumo::qt::installTranslation(app);
    harumo::setStoreWording(harumo::qt::Phrases::storeWording());

    const harumo::SlotFileLocation slotFile =
        namedSlotFile.empty() ? harumo::slotFileLocation(executableDir())
                              : harumo::namedSlotFileLocation(std::filesystem::path{namedSlotFile});
    harumo::qt::SingleInstance instance{slotFile.path};
    if (const std::optional<int> code = endIfAlreadyRunning(instance)) {
        return *code;
    }
    fonts.applicationReady();
    const auto fontsDone = qScopeGuard([&fonts] { fonts.wait(); });  // before the application goes
    // The slot file is read while the window is made; the window's load takes what was read.
    harumo::SlotFile file{slotFile};
    file.readAhead();
    harumo::qt::Form1 form{std::move(file)};
    instance.onShowRequest([&form] { return form.onShowRequest(); });
    form.tellClosingTo(instance);

    harumo::QuitSignals quitSignals{&app};
    if (const harumo::Result listening = quitSignals.listen(); !listening.ok()) {
        form.reportOnConsole("harumo: signals will end the program unsaved: " + listening.reason());
    }
    QObject::connect(&quitSignals, &harumo::QuitSignals::received, &form,
                     [&form] { form.closeFrom(harumo::CloseOrigin::Signal); });
    // A session manager asks for the data first and may still cancel the logout, or only be
    // taking a checkpoint; the program ends, and saves, when the session really ends it: by the
    // quit that follows, a signal, or the display going away. Starting with the session is the
    // user's choice (an autostart entry), not a restored session's.
    QObject::connect(&app, &QGuiApplication::saveStateRequest, &form, [](QSessionManager& manager) {
        manager.setRestartHint(QSessionManager::RestartNever);
    });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &form, [&form] {
        form.closeFrom(harumo::CloseOrigin::SessionEnd, harumo::CloseTiming::Now);
    });

    // A handler that failed leaves the program in no state to go on, but the slots the user
    // filled are still worth keeping.
    app.onHandlerFailure([&form](std::string_view what) { form.closeAfterFailure(what); });

    const OpenFormGuard guard{form};
    if (!form.start()) {
        return EXIT_SUCCESS;
    }
    fonts.wait();  // the first picture comes from the event loop
    const int code = QApplication::exec();
    return app.failed() ? EXIT_FAILURE : code;
}
