#pragma once

#include <xcb/xcb.h>

#include <array>
#include <chrono>
#include <concepts>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <tuple>
#include <vector>

namespace harumo::qt {

// Replies and events come from xcb in memory of malloc's, the caller's to free.
struct XcbFree {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, XcbFree>;

template <typename Reply>
ReplyPtr<Reply> owned(Reply* reply) {
    return ReplyPtr<Reply>{reply};
}

// Atoms asked now and answered when first wanted, so that the round trip runs beside whatever
// the program does in between. XCB_ATOM_NONE for each the server gave no answer to, or where no
// connection was given. For the thread of the connection it was asked on.
class AskedAtoms {
public:
    AskedAtoms() = default;
    AskedAtoms(xcb_connection_t* connection, std::span<const std::string_view> names);
    AskedAtoms(AskedAtoms&&) = default;
    AskedAtoms& operator=(AskedAtoms&&) = default;
    ~AskedAtoms();

    // Waits for the answers the first time.
    xcb_atom_t operator[](std::size_t index);

private:
    xcb_connection_t* connection_ = nullptr;
    std::vector<xcb_intern_atom_cookie_t> cookies_;  // those not yet answered
    std::vector<xcb_atom_t> atoms_;
};

template <std::convertible_to<std::string_view>... Names>
AskedAtoms askAtoms(xcb_connection_t* connection, const Names&... names) {
    const std::array<std::string_view, sizeof...(Names)> asked{names...};
    return AskedAtoms{connection, asked};
}

// XCB_ATOM_NONE where the server gave no answer.
xcb_atom_t internAtom(xcb_connection_t* connection, std::string_view name);
// All asked before any answer is awaited: one round trip, however many names.
void internAtoms(xcb_connection_t* connection, std::span<const std::string_view> names,
                 std::span<xcb_atom_t> atoms);

// The atoms of the names, in their order, as the members of Atoms, which has one for each name.
template <typename Atoms, std::convertible_to<std::string_view>... Names>
Atoms internAtoms(xcb_connection_t* connection, const Names&... names) {
    const std::array<std::string_view, sizeof...(Names)> asked{names...};
    std::array<xcb_atom_t, sizeof...(Names)> atoms{};
    internAtoms(connection, asked, atoms);
    return std::apply([](auto... atom) { return Atoms{atom...}; }, atoms);
}

// XCB_WINDOW_NONE where the display has no such screen.
xcb_window_t rootOf(xcb_connection_t* connection, int screen);

// A connection apart from Qt's, with an input-only window of its own on the default screen that
// hears changes to its properties: what a selection's owner or reader needs to answer or wait on
// another program without Qt's event loop. The window goes with the connection.
struct OwnConnection {
    xcb_connection_t* connection;
    xcb_window_t window;
    xcb_window_t root;
};
// Nothing where there is no X display to connect to.
std::optional<OwnConnection> connectWithWindow();

// Another such window: one no other program has heard of yet, so nothing that another program
// sends to or writes on an earlier window reaches it.
xcb_window_t newPropertyWindow(xcb_connection_t* connection, xcb_window_t root);

// Waits until the connection has something to read, or extraFd does (when not -1), or the
// deadline passes. No wait on another program may go on for ever: each names its deadline.
enum class Readable { Connection, Extra, TimedOut };
Readable awaitReadable(xcb_connection_t* connection,
                       std::optional<std::chrono::steady_clock::time_point> deadline,
                       int extraFd = -1);

}  // namespace harumo::qt
