#include "window/qt/xcb_connection.h"

#include <poll.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <vector>

namespace harumo::qt {

namespace {

xcb_intern_atom_cookie_t askAtom(xcb_connection_t* connection, std::string_view name) {
    return xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data());
}

xcb_atom_t answeredAtom(xcb_connection_t* connection, xcb_intern_atom_cookie_t cookie) {
    const auto reply = owned(xcb_intern_atom_reply(connection, cookie, nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

}  // namespace

xcb_atom_t internAtom(xcb_connection_t* connection, std::string_view name) {
    return answeredAtom(connection, askAtom(connection, name));
}

AskedAtoms::AskedAtoms(xcb_connection_t* connection, std::span<const std::string_view> names)
    : connection_{connection}, atoms_(names.size(), XCB_ATOM_NONE) {
    if (connection_ == nullptr) {
        return;
    }
    cookies_.reserve(names.size());
    for (const std::string_view name : names) {
        cookies_.push_back(askAtom(connection_, name));
    }
    xcb_flush(connection_);
}

AskedAtoms::~AskedAtoms() {
    for (const xcb_intern_atom_cookie_t cookie : cookies_) {
        xcb_discard_reply(connection_, cookie.sequence);
    }
}

xcb_atom_t AskedAtoms::operator[](std::size_t index) {
    for (std::size_t i = 0; i < cookies_.size(); ++i) {
        atoms_[i] = answeredAtom(connection_, cookies_[i]);
    }
    cookies_.clear();
    return index < atoms_.size() ? atoms_[index] : xcb_atom_t{XCB_ATOM_NONE};
}

void internAtoms(xcb_connection_t* connection, std::span<const std::string_view> names,
                 std::span<xcb_atom_t> atoms) {
    AskedAtoms asked{connection, names};
    for (std::size_t i = 0; i < atoms.size(); ++i) {
        atoms[i] = asked[i];
    }
}

xcb_window_t rootOf(xcb_connection_t* connection, int screen) {
    xcb_screen_iterator_t roots = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; roots.rem > 0; ++i, xcb_screen_next(&roots)) {
        if (i == screen) {
            return roots.data->root;
        }
    }
    return XCB_WINDOW_NONE;
}

std::optional<OwnConnection> connectWithWindow() {
    int screen = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screen);
    const xcb_window_t root = xcb_connection_has_error(connection) == 0
                                  ? rootOf(connection, screen)
                                  : xcb_window_t{XCB_WINDOW_NONE};
    if (root == XCB_WINDOW_NONE) {
        xcb_disconnect(connection);
        return std::nullopt;
    }
    return OwnConnection{connection, newPropertyWindow(connection, root), root};
}

xcb_window_t newPropertyWindow(xcb_connection_t* connection, xcb_window_t root) {
    const xcb_window_t window = xcb_generate_id(connection);
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                      &events);
    return window;
}

Readable awaitReadable(xcb_connection_t* connection,
                       std::optional<std::chrono::steady_clock::time_point> deadline, int extraFd) {
    using std::chrono::milliseconds;
    std::array<pollfd, 2> fds{pollfd{xcb_get_file_descriptor(connection), POLLIN, 0},
                              pollfd{extraFd, POLLIN, 0}};
    const nfds_t count = extraFd >= 0 ? 2 : 1;
    for (;;) {
        int timeout = -1;
        if (deadline) {
            const auto left =
                std::chrono::ceil<milliseconds>(*deadline - std::chrono::steady_clock::now());
            if (left <= milliseconds{0}) {
                return Readable::TimedOut;
            }
            timeout = static_cast<int>(std::min<milliseconds::rep>(left.count(), 60'000));
        }
        const int ready = ::poll(fds.data(), count, timeout);
        if (ready > 0) {
            // A connection that broke counts as readable: the caller finds the error there.
            return (fds[1].revents != 0 && count == 2) ? Readable::Extra : Readable::Connection;
        }
        if (ready < 0 && errno != EINTR) {
            return Readable::Connection;
        }
    }
}

}  // namespace harumo::qt
