#include "app/quit_signals.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>

namespace harumo {

namespace {

constexpr std::array QUIT_SIGNALS{SIGTERM, SIGINT, SIGHUP};

// [0] is written by the handler, [1] read by the event loop.
std::array<int, 2> pipeEnds{-1, -1};

void onSignal(int) {
    const int saved = errno;
    const char byte = 1;
    // A full pipe already holds a wake-up; losing this one changes nothing.
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[0], &byte, 1);
    errno = saved;
}

Result systemFailure(const char* what) {
    return Result::failure(std::string{what} + ": " + std::strerror(errno));
}

}  // namespace

QuitSignals::QuitSignals(QObject* parent) : QObject{parent} {
}

QuitSignals::~QuitSignals() {
    for (const int signalNumber : QUIT_SIGNALS) {
        std::signal(signalNumber, SIG_DFL);
    }
}

Result QuitSignals::listen() {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, pipeEnds.data()) !=
        0) {
        return systemFailure("socketpair");
    }
    notifier_ = new QSocketNotifier{pipeEnds[1], QSocketNotifier::Read, this};
    connect(notifier_, &QSocketNotifier::activated, this, &QuitSignals::drain);
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signalNumber : QUIT_SIGNALS) {
        if (::sigaction(signalNumber, &action, nullptr) != 0) {
            return systemFailure("sigaction");
        }
    }
    return Result::success();
}

void QuitSignals::drain() {
    std::array<char, 64> bytes{};
    while (::read(pipeEnds[1], bytes.data(), bytes.size()) > 0) {
    }
    emit received();
}

}  // namespace harumo
