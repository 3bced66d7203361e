#include "window/qt/same_user_listener.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <utility>
#include <vector>

namespace harumo::qt {

namespace {

std::string_view trimmed(std::string_view line) {
    constexpr std::string_view SPACE = " \t\n\v\f\r";
    const std::size_t first = line.find_first_not_of(SPACE);
    if (first == std::string_view::npos) {
        return {};
    }
    return line.substr(first, line.find_last_not_of(SPACE) - first + 1);
}

// One call, from its connection until it is answered or hung up on.
class Caller : public QObject {
public:
    Caller(SocketFd socket, std::size_t longestLine, const SameUserListener::Handler& handler,
           QObject* parent)
        : QObject{parent},
          socket_{std::move(socket)},
          ready_{socket_.get(), QSocketNotifier::Read},
          longestLine_{longestLine},
          handler_{handler} {
        connect(&ready_, &QSocketNotifier::activated, this, [this] { read(); });
    }

    // Takes what has come; answers once the line is complete.
    void read() {
        std::vector<char> bytes(longestLine_ + 1);
        for (;;) {
            const ssize_t got = ::recv(socket_.get(), bytes.data(), bytes.size(), 0);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                return;  // the rest of the line is still on its way
            }
            if (got <= 0) {
                hangUp();  // gone, or broken
                return;
            }
            received_.append(bytes.data(), static_cast<std::size_t>(got));
            if (const std::size_t end = received_.find('\n'); end != std::string::npos) {
                answer(trimmed(std::string_view{received_}.substr(0, end)));
                return;
            }
            if (received_.size() > longestLine_) {
                hangUp();
                return;
            }
        }
    }

private:
    void answer(std::string_view line) {
        ready_.setEnabled(false);  // the handler may show a window; nothing more is read
        if (const std::optional<std::string> reply = handler_(line)) {
            const std::string sent = *reply + "\n";
            // A few bytes into an empty socket buffer: they go at once, or the caller has gone.
            static_cast<void>(
                ::send(socket_.get(), sent.data(), sent.size(), MSG_NOSIGNAL | MSG_DONTWAIT));
        }
        hangUp();
    }

    // The watch ends before the socket closes, and this object once the event loop is back:
    // it may be ending from within its own watch's signal.
    void hangUp() {
        ready_.setEnabled(false);
        socket_ = SocketFd{};
        deleteLater();
    }

    SocketFd socket_;
    QSocketNotifier ready_;
    std::size_t longestLine_;
    const SameUserListener::Handler& handler_;
    std::string received_;
};

}  // namespace

SameUserListener::SameUserListener(SocketFd listening, std::size_t longestLine, Handler handler)
    : listening_{std::move(listening)},
      ready_{listening_.get(), QSocketNotifier::Read},
      longestLine_{longestLine},
      handler_{std::move(handler)} {
    connect(&ready_, &QSocketNotifier::activated, this, [this] { acceptCallers(); });
}

SameUserListener::~SameUserListener() = default;

void SameUserListener::acceptCallers() {
    for (;;) {
        SocketFd caller{
            ::accept4(listening_.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC)};
        if (!caller) {
            if (errno == EINTR || errno == ECONNABORTED) {
                continue;
            }
            return;  // nobody else is waiting
        }
        if (peerUser(caller) != ::geteuid()) {
            continue;  // closed unheard
        }
        auto* call = new Caller{std::move(caller), longestLine_, handler_, this};
        call->read();  // the request may have come with the connection
    }
}

}  // namespace harumo::qt
