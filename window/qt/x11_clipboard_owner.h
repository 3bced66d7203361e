#pragma once

#include <xcb/xcb.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "store/result.h"
#include "store/slot_board.h"
#include "window/qt/xcb_connection.h"

namespace harumo::qt {

// Owns the X11 CLIPBOARD selection on a connection and a window of its own and hands out a
// slot's text from the board's own bytes: no copy is made for the clipboard, however large the
// text, and a large text goes out in big incremental (INCR) pieces. It answers on a thread of its
// own, so that a part of this very program that asks for the clipboard and waits (Qt's own
// paste into the scratch box) is answered too. When the program ends while it owns the
// clipboard, it hands the text to a clipboard manager if the desktop runs one, so the text
// outlives the program.
class X11ClipboardOwner {
public:
    using Text = SlotBoard::SharedText;

    // Nothing where there is no X display to connect to.
    static std::unique_ptr<X11ClipboardOwner> connect();
    ~X11ClipboardOwner();
    X11ClipboardOwner(const X11ClipboardOwner&) = delete;
    X11ClipboardOwner& operator=(const X11ClipboardOwner&) = delete;

    // Takes the clipboard with text; a failure when another program kept it.
    Result own(Text text);
    // The text on the clipboard while this owns it; null otherwise.
    Text ownText() const;
    xcb_window_t window() const { return window_; }

private:
    using Clock = std::chrono::steady_clock;
    enum class Form { Utf8, Latin1 };
    struct Transfer {
        xcb_window_t requestor;
        xcb_atom_t property;
        xcb_atom_t type;
        Form form;
        Text bytes;        // the slot's own UTF-8, whatever form goes out
        std::size_t sent;  // of bytes, converted or not
        Clock::time_point lastActivity;
    };

    // The names it speaks in, interned together when it connects.
    struct Atoms {
        xcb_atom_t clipboard, targets, timestamp, multiple, incr, utf8String, mimeUtf8, mimePlain,
            text, manager, saveTargets, timeProperty;
    };

    X11ClipboardOwner(OwnConnection own, int wakeRead, int wakeWrite);

    void run();
    bool serveOnce();  // false once stopped
    std::optional<Clock::time_point> nextAbandonment() const;
    Result take(Text text);
    void onReadable();
    void handle(const xcb_generic_event_t& event);
    void answer(const xcb_selection_request_event_t& request);
    bool serve(const xcb_selection_request_event_t& request, xcb_atom_t property);
    std::size_t latin1LengthOf(const Text& text);
    void startTransfer(Transfer transfer);
    void continueTransfer(const xcb_property_notify_event_t& notify);
    void handOverToManager();
    std::optional<xcb_timestamp_t> serverTime();

    xcb_connection_t* connection_;
    xcb_window_t window_;
    std::uint32_t pieceBytes_;
    const Atoms atoms_;
    // The worker's own: what it serves.
    Text text_;
    xcb_timestamp_t ownedSince_ = XCB_CURRENT_TIME;
    std::vector<Transfer> transfers_;
    std::vector<xcb_generic_event_t*> pending_;  // arrived while a reply was awaited
    // The Latin-1 size of the last text asked for as STRING, counted once for all requests.
    std::weak_ptr<const std::string> latin1Counted_;
    std::size_t latin1Length_ = 0;

    // Between the window's thread and the worker, under mutex_.
    mutable std::mutex mutex_;
    std::condition_variable answered_;
    Text shown_;                   // text_, as the window's thread may read it
    std::optional<Text> asked_;    // a text to own, waiting for the worker
    std::optional<Result> taken_;  // the worker's answer to asked_
    bool stopping_ = false;
    int wakeRead_;
    int wakeWrite_;
    std::thread worker_;
};

}  // namespace harumo::qt
