#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "window/qt/socket_fd.h"

namespace harumo::qt {

// Takes calls on a listening Unix stream socket from processes of this program's user only, as
// the system recorded them when they called. From each it reads one line, and writes back the
// line its handler gives for it, or hangs up when the handler gives none. A caller that sends
// more than a short line without its end, or that was not let in, is hung up on.
// Plain sockets and the event loop's own watch: a network library would cost more memory than
// the rest of the start.
class SameUserListener : public QObject {
public:
    using Handler = std::function<std::optional<std::string>(std::string_view line)>;

    SameUserListener(SocketFd listening, std::size_t longestLine, Handler handler);
    ~SameUserListener() override;
    SameUserListener(const SameUserListener&) = delete;
    SameUserListener& operator=(const SameUserListener&) = delete;

private:
    void acceptCallers();

    SocketFd listening_;
    QSocketNotifier ready_;
    std::size_t longestLine_;
    Handler handler_;
};

}  // namespace harumo::qt
