#include "window/qt/socket_fd.h"

#include <sys/socket.h>
#include <unistd.h>

#include <utility>

namespace harumo::qt {

SocketFd& SocketFd::operator=(SocketFd&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = other.release();
    }
    return *this;
}

SocketFd::~SocketFd() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

int SocketFd::release() {
    return std::exchange(fd_, -1);
}

std::optional<uid_t> peerUser(const SocketFd& socket) {
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::getsockopt(socket.get(), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0) {
        return std::nullopt;
    }
    return peer.uid;
}

}  // namespace harumo::qt
