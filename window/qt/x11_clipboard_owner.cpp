#include "window/qt/x11_clipboard_owner.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <utility>

#include "window/qt/x11_text_forms.h"

namespace harumo::qt {

namespace {

// Pieces of a megabyte: a few dozen round trips for a large text, each piece small enough for a
// requestor to take in without growing its buffer by much (measured: pieces of 16 MB made a 50 MB
// read half again as slow). The X server's request limit bounds them as well.
constexpr std::uint32_t PIECE_CAP = 1024 * 1024;
constexpr std::uint32_t REQUEST_OVERHEAD = 64;
// A requestor that stops taking pieces for this long has gone; its transfer is dropped.
constexpr std::chrono::seconds TRANSFER_ABANDONED{30};
// How long the end of the program waits for a clipboard manager to take the text.
constexpr std::chrono::milliseconds MANAGER_WAIT{3000};
// How long a copy waits for the worker to have taken the clipboard: one round trip, normally.
constexpr std::chrono::milliseconds TAKE_WAIT{3000};
// How long taking the clipboard waits for the server to tell its time.
constexpr std::chrono::milliseconds TIME_WAIT{2000};
// Transfers served at once; a new one beyond ends the one that has waited longest for its
// requestor. Each holds the text it began with, so many abandoned ones would keep old texts.
constexpr std::size_t MAX_TRANSFERS = 16;

void reportFailure(const std::exception& failure) {
    std::fprintf(stderr, "harumo: a request for the clipboard failed: %s\n", failure.what());
}

}  // namespace

std::unique_ptr<X11ClipboardOwner> X11ClipboardOwner::connect() {
    const std::optional<OwnConnection> own = connectWithWindow();
    if (!own) {
        return nullptr;
    }
    std::array<int, 2> wake{};
    if (::pipe2(wake.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
        xcb_disconnect(own->connection);
        return nullptr;
    }
    return std::unique_ptr<X11ClipboardOwner>{new X11ClipboardOwner{*own, wake[0], wake[1]}};
}

X11ClipboardOwner::X11ClipboardOwner(OwnConnection own, int wakeRead, int wakeWrite)
    : connection_{own.connection},
      window_{own.window},
      pieceBytes_{std::min(PIECE_CAP,
                           xcb_get_maximum_request_length(own.connection) * 4 - REQUEST_OVERHEAD)},
      // In the order of Atoms's members.
      atoms_{internAtoms<Atoms>(own.connection, "CLIPBOARD", "TARGETS", "TIMESTAMP", "MULTIPLE",
                                "INCR", "UTF8_STRING", "text/plain;charset=utf-8", "text/plain",
                                "TEXT", "CLIPBOARD_MANAGER", "SAVE_TARGETS", "HARUMO_TIME")},
      wakeRead_{wakeRead},
      wakeWrite_{wakeWrite} {
    worker_ = std::thread{[this] { run(); }};
    // Named, so that a look at the program's threads tells this one apart.
    ::pthread_setname_np(worker_.native_handle(), "harumo-clip");
}

X11ClipboardOwner::~X11ClipboardOwner() {
    {
        const std::lock_guard lock{mutex_};
        stopping_ = true;
    }
    static_cast<void>(::write(wakeWrite_, "x", 1));
    worker_.join();
    ::close(wakeRead_);
    ::close(wakeWrite_);
    for (xcb_generic_event_t* event : pending_) {
        std::free(event);
    }
    xcb_destroy_window(connection_, window_);
    xcb_disconnect(connection_);
}

std::optional<xcb_timestamp_t> X11ClipboardOwner::serverTime() {
    // A zero-length change to a property of its own window tells the server's clock; requests
    // that arrive meanwhile are kept for the event loop. Replacing, unlike appending, cannot be
    // refused for what another program may have written there.
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, atoms_.timeProperty,
                        XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(connection_);
    const Clock::time_point deadline = Clock::now() + TIME_WAIT;
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            if ((event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY) {
                const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
                if (notify->window == window_ && notify->atom == atoms_.timeProperty &&
                    notify->state == XCB_PROPERTY_NEW_VALUE) {
                    const xcb_timestamp_t time = notify->time;
                    std::free(event);
                    return time;
                }
            }
            pending_.push_back(event);
        }
        if (xcb_connection_has_error(connection_) != 0 ||
            awaitReadable(connection_, deadline) == Readable::TimedOut) {
            return std::nullopt;
        }
    }
}

Result X11ClipboardOwner::own(Text text) {
    std::unique_lock lock{mutex_};
    asked_ = std::move(text);
    taken_.reset();
    static_cast<void>(::write(wakeWrite_, "x", 1));
    if (!answered_.wait_for(lock, TAKE_WAIT, [this] { return taken_.has_value(); })) {
        asked_.reset();
        return Result::failure("the X server did not answer");
    }
    return *std::exchange(taken_, std::nullopt);
}

X11ClipboardOwner::Text X11ClipboardOwner::ownText() const {
    const std::lock_guard lock{mutex_};
    return shown_;
}

void X11ClipboardOwner::run() {
    for (;;) {
        try {
            if (!serveOnce()) {
                return;
            }
        } catch (const std::exception& failure) {
            // What failed belongs to the transfers under way, which end here; the clipboard is
            // still served, and the program goes on.
            transfers_.clear();
            reportFailure(failure);
        }
    }
}

bool X11ClipboardOwner::serveOnce() {
    std::optional<Text> asked;
    bool stopping = false;
    {
        const std::lock_guard lock{mutex_};
        asked = std::exchange(asked_, std::nullopt);
        stopping = stopping_;
    }
    if (asked) {
        Result taken = take(std::move(*asked));
        {
            const std::lock_guard lock{mutex_};
            taken_ = std::move(taken);
            shown_ = text_;
        }
        answered_.notify_all();
    }
    const bool connected = xcb_connection_has_error(connection_) == 0;
    if (stopping) {
        if (text_ && connected) {
            handOverToManager();
        }
        return false;
    }
    if (connected) {
        onReadable();
    } else {
        text_.reset();
    }
    {
        const std::lock_guard lock{mutex_};
        shown_ = text_;  // another program may have taken the clipboard
    }
    // Asleep until a request, a copy or the end, or until a transfer may have been abandoned.
    // A lost connection reads as no descriptor, which the wait leaves out.
    awaitReadable(connection_, connected ? nextAbandonment() : std::nullopt, wakeRead_);
    std::array<char, 64> drained{};
    while (::read(wakeRead_, drained.data(), drained.size()) > 0) {
    }
    return true;
}

std::optional<X11ClipboardOwner::Clock::time_point> X11ClipboardOwner::nextAbandonment() const {
    std::optional<Clock::time_point> next;
    for (const Transfer& transfer : transfers_) {
        const Clock::time_point at = transfer.lastActivity + TRANSFER_ABANDONED;
        next = next ? std::min(*next, at) : at;
    }
    return next;
}

Result X11ClipboardOwner::take(Text text) {
    if (xcb_connection_has_error(connection_) != 0) {
        return Result::failure("the connection to the X server is lost");
    }
    const std::optional<xcb_timestamp_t> time = serverTime();
    if (!time) {
        return Result::failure("the X server did not answer");
    }
    xcb_set_selection_owner(connection_, window_, atoms_.clipboard, *time);
    const auto owner = owned(xcb_get_selection_owner_reply(
        connection_, xcb_get_selection_owner(connection_, atoms_.clipboard), nullptr));
    if (!owner || owner->owner != window_) {
        return Result::failure("another program kept the clipboard");
    }
    text_ = std::move(text);
    ownedSince_ = *time;
    return Result::success();
}

void X11ClipboardOwner::onReadable() {
    std::vector<xcb_generic_event_t*> kept = std::exchange(pending_, {});
    for (xcb_generic_event_t* event : kept) {
        handle(*event);
        std::free(event);
    }
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        handle(*event);
        std::free(event);
    }
    const Clock::time_point now = Clock::now();
    std::erase_if(transfers_, [&](const Transfer& transfer) {
        return now - transfer.lastActivity > TRANSFER_ABANDONED;
    });
}

void X11ClipboardOwner::handle(const xcb_generic_event_t& event) {
    switch (event.response_type & 0x7F) {
        case XCB_SELECTION_REQUEST:
            answer(reinterpret_cast<const xcb_selection_request_event_t&>(event));
            break;
        case XCB_SELECTION_CLEAR:
            if (reinterpret_cast<const xcb_selection_clear_event_t&>(event).selection ==
                atoms_.clipboard) {
                text_.reset();  // another program took it; transfers under way go on
            }
            break;
        case XCB_PROPERTY_NOTIFY:
            continueTransfer(reinterpret_cast<const xcb_property_notify_event_t&>(event));
            break;
        default:
            break;
    }
}

void X11ClipboardOwner::answer(const xcb_selection_request_event_t& request) {
    // A requestor of old names no property: the target is the property then.
    const xcb_atom_t property = request.property != XCB_NONE ? request.property : request.target;
    bool served = false;
    try {
        served = request.selection == atoms_.clipboard && text_ &&
                 (request.time == XCB_CURRENT_TIME || request.time >= ownedSince_) &&
                 serve(request, property);
    } catch (const std::exception& failure) {
        reportFailure(failure);  // the requestor hears a refusal, not nothing
    }
    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request.time;
    notify.requestor = request.requestor;
    notify.selection = request.selection;
    notify.target = request.target;
    notify.property = served ? property : xcb_atom_t{XCB_NONE};
    xcb_send_event(connection_, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&notify));
    xcb_flush(connection_);
}

bool X11ClipboardOwner::serve(const xcb_selection_request_event_t& request, xcb_atom_t property) {
    const xcb_atom_t target = request.target;
    if (target == atoms_.targets) {
        const std::array<xcb_atom_t, 7> offered{
            atoms_.targets,   atoms_.timestamp, atoms_.utf8String, atoms_.mimeUtf8,
            atoms_.mimePlain, atoms_.text,      XCB_ATOM_STRING};
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, request.requestor, property,
                            XCB_ATOM_ATOM, 32, offered.size(), offered.data());
        return true;
    }
    if (target == atoms_.timestamp) {
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, request.requestor, property,
                            XCB_ATOM_INTEGER, 32, 1, &ownedSince_);
        return true;
    }
    Transfer transfer{request.requestor, property, target, Form::Utf8, text_, 0, Clock::now()};
    std::size_t size = text_->size();
    if (target == atoms_.utf8String || target == atoms_.text) {
        transfer.type = atoms_.utf8String;
    } else if (target == XCB_ATOM_STRING) {
        transfer.form = Form::Latin1;
        size = latin1LengthOf(text_);
    } else if (target != atoms_.mimeUtf8 && target != atoms_.mimePlain) {
        return false;  // MULTIPLE and everything that is not text
    }
    if (size <= pieceBytes_) {
        std::size_t from = 0;
        const std::string latin1 =
            transfer.form == Form::Latin1 ? latin1Piece(*text_, from, size) : std::string{};
        const std::string_view bytes = transfer.form == Form::Latin1 ? latin1 : *text_;
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, request.requestor, property,
                            transfer.type, 8, static_cast<std::uint32_t>(bytes.size()),
                            bytes.data());
        return true;
    }
    // In pieces: each is asked for by the requestor deleting the one before.
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection_, request.requestor, XCB_CW_EVENT_MASK, &events);
    const auto announced = static_cast<std::uint32_t>(std::min<std::size_t>(size, UINT32_MAX));
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, request.requestor, property,
                        atoms_.incr, 32, 1, &announced);
    startTransfer(std::move(transfer));
    return true;
}

std::size_t X11ClipboardOwner::latin1LengthOf(const Text& text) {
    if (latin1Counted_.lock() != text) {
        latin1Length_ = latin1Length(*text);
        latin1Counted_ = text;
    }
    return latin1Length_;
}

void X11ClipboardOwner::startTransfer(Transfer transfer) {
    std::erase_if(transfers_, [&](const Transfer& t) {
        return t.requestor == transfer.requestor && t.property == transfer.property;
    });
    if (transfers_.size() >= MAX_TRANSFERS) {
        transfers_.erase(std::min_element(transfers_.begin(), transfers_.end(),
                                          [](const Transfer& one, const Transfer& other) {
                                              return one.lastActivity < other.lastActivity;
                                          }));
    }
    transfers_.push_back(std::move(transfer));
}

void X11ClipboardOwner::continueTransfer(const xcb_property_notify_event_t& notify) {
    if (notify.state != XCB_PROPERTY_DELETE) {
        return;
    }
    const auto found = std::find_if(transfers_.begin(), transfers_.end(), [&](const Transfer& t) {
        return t.requestor == notify.window && t.property == notify.atom;
    });
    if (found == transfers_.end()) {
        return;
    }
    // Straight from the slot's bytes, or converted a piece at a time; a piece of none says the
    // text is complete.
    std::string latin1;
    std::string_view piece;
    if (found->form == Form::Latin1) {
        latin1 = latin1Piece(*found->bytes, found->sent, pieceBytes_);
        piece = latin1;
    } else {
        const std::size_t left = found->bytes->size() - found->sent;
        piece = std::string_view{*found->bytes}.substr(found->sent,
                                                       std::min<std::size_t>(left, pieceBytes_));
        found->sent += piece.size();
    }
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, found->requestor, found->property,
                        found->type, 8, static_cast<std::uint32_t>(piece.size()), piece.data());
    xcb_flush(connection_);
    found->lastActivity = Clock::now();
    if (piece.empty()) {
        const xcb_window_t requestor = found->requestor;
        transfers_.erase(found);
        if (std::none_of(transfers_.begin(), transfers_.end(),
                         [&](const Transfer& t) { return t.requestor == requestor; })) {
            const std::uint32_t none = XCB_EVENT_MASK_NO_EVENT;
            xcb_change_window_attributes(connection_, requestor, XCB_CW_EVENT_MASK, &none);
            xcb_flush(connection_);
        }
    }
}

void X11ClipboardOwner::handOverToManager() {
    const auto manager = owned(xcb_get_selection_owner_reply(
        connection_, xcb_get_selection_owner(connection_, atoms_.manager), nullptr));
    if (!manager || manager->owner == XCB_NONE) {
        return;
    }
    // The manager reads the text from here, as any requestor would, then says it is done.
    xcb_convert_selection(connection_, window_, atoms_.manager, atoms_.saveTargets, XCB_NONE,
                          ownedSince_);
    xcb_flush(connection_);
    const Clock::time_point deadline = Clock::now() + MANAGER_WAIT;
    while (Clock::now() < deadline && xcb_connection_has_error(connection_) == 0) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            const bool done =
                (event->response_type & 0x7F) == XCB_SELECTION_NOTIFY &&
                reinterpret_cast<const xcb_selection_notify_event_t*>(event)->selection ==
                    atoms_.manager;
            if (!done) {
                handle(*event);
            }
            std::free(event);
            if (done) {
                return;
            }
        }
        awaitReadable(connection_, deadline);
    }
}

}  // namespace harumo::qt
