#pragma once

#include <sys/types.h>

#include <optional>

namespace harumo::qt {

// A socket descriptor that is closed when it goes out of scope.
class SocketFd {
public:
    SocketFd() = default;
    explicit SocketFd(int fd) : fd_{fd} {}
    SocketFd(SocketFd&& other) noexcept : fd_{other.release()} {}
    SocketFd& operator=(SocketFd&& other) noexcept;
    SocketFd(const SocketFd&) = delete;
    SocketFd& operator=(const SocketFd&) = delete;
    ~SocketFd();
    int get() const { return fd_; }
    int release();
    explicit operator bool() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// The user of the process at the other end of a Unix socket, as the system recorded it when the
// two were connected: nothing that end can say.
std::optional<uid_t> peerUser(const SocketFd& socket);

}  // namespace harumo::qt
