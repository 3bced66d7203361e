#pragma once

#include <xcb/xcb.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "window/qt/xcb_connection.h"
#include "window/window_ui.h"

namespace harumo::qt {

// Reads the X11 CLIPBOARD selection itself, on a connection and a window of its own, because Qt
// reports an owner that refused, stalled or died, data that is no text, and an empty clipboard
// all alike. It asks the owner for its targets first, takes the best text form offered, follows
// incremental (INCR) transfers, and gives up when the owner goes away, when the time allowed
// for the whole read is over, or when the text grows beyond MAX_TEXT_BYTES. Each read asks from a
// window of its own, so that an owner that answers an earlier read late cannot touch this one.
class X11ClipboardReader {
public:
    // Called often while the owner is awaited, so that the window keeps painting. Closing (the
    // window is to close once the paste is over) takes back the time a large text still arriving
    // has earned: the read ends within its limit, and an owner about to answer still gets its
    // text in.
    enum class Waiting { GoOn, Closing };
    using WhileWaiting = std::function<Waiting()>;

    // The largest text a paste takes in; a larger one keeps the slot.
    static constexpr std::size_t MAX_TEXT_BYTES = std::size_t{1} << 30;
    // While a large text keeps arriving, the time allowed grows by a second for each this many
    // bytes: a live transfer of a large text is not cut off at five seconds, and an owner that
    // trickles or sends without end is.
    static constexpr std::size_t BYTES_PER_EXTRA_SECOND = 32 * 1024 * 1024;

    // Nothing where there is no X display to connect to.
    static std::unique_ptr<X11ClipboardReader> connect();
    ~X11ClipboardReader();
    X11ClipboardReader(const X11ClipboardReader&) = delete;
    X11ClipboardReader& operator=(const X11ClipboardReader&) = delete;

    ClipboardRead read(std::chrono::milliseconds limit, const WhileWaiting& whileWaiting);
    // The window that holds the CLIPBOARD now, as the X server says; XCB_NONE for none.
    xcb_window_t clipboardOwner();

private:
    using Clock = std::chrono::steady_clock;
    enum class Wait { Arrived, TimedOut, OwnerGone, ConnectionLost };
    struct Transfer;

    explicit X11ClipboardReader(OwnConnection own);

    // What a wait that brought no answer makes of the read; nothing when the answer arrived.
    static std::optional<ClipboardRead> failureOf(Wait wait, Transfer& transfer);
    ClipboardRead readOnOwnWindow(std::chrono::milliseconds limit,
                                  const WhileWaiting& whileWaiting);
    ClipboardRead readFrom(Transfer& transfer);
    std::vector<xcb_atom_t> targetsOf(Transfer& transfer, Wait& wait);
    ClipboardRead readTarget(xcb_atom_t target, Transfer& transfer);
    ClipboardRead readIncrementally(std::size_t sizeHint, Transfer& transfer);
    ClipboardRead readProperty(xcb_atom_t type, std::size_t size, Transfer& transfer);
    Wait convert(xcb_atom_t target, Transfer& transfer, xcb_atom_t& property);
    Wait awaitEvent(const std::function<bool(const xcb_generic_event_t&)>& wanted,
                    Transfer& transfer);
    Wait serverTime(Transfer& transfer);
    static void notice(Waiting waiting, Transfer& transfer);
    void forgetNamesBeyond(std::size_t room);
    const std::string& nameOf(xcb_atom_t atom);

    xcb_connection_t* connection_;
    xcb_window_t window_;  // the present read's, made anew for each; none between reads
    xcb_window_t root_;
    xcb_atom_t clipboard_ = XCB_ATOM_NONE;
    xcb_atom_t targets_ = XCB_ATOM_NONE;
    xcb_atom_t incr_ = XCB_ATOM_NONE;
    xcb_atom_t property_ = XCB_ATOM_NONE;
    std::unordered_map<xcb_atom_t, std::string> names_;
};

}  // namespace harumo::qt
