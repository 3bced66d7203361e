#include "window/qt/x11_clipboard_owner.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <utility>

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
// How often an idle worker looks for abandoned transfers.
constexpr int IDLE_POLL_MS = 1000;

// STRING is Latin-1: what it cannot hold becomes "?".
std::string latin1Of(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        std::size_t length = 1;
        char32_t c = lead;
        if (lead >= 0xC0 && lead < 0xE0 && i + 1 < utf8.size()) {
            length = 2;
            c = (lead & 0x1Fu) << 6 | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
        } else if (lead >= 0xE0) {
            length = lead >= 0xF0 ? 4 : 3;
            c = U'?';
        } else if (lead >= 0x80) {
            c = U'?';
        }
        out += c < 0x100 ? static_cast<char>(c) : '?';
        i += length;
    }
    return out;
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

xcb_timestamp_t X11ClipboardOwner::serverTime() {
    // A zero-length change to a property of its own window tells the server's clock; requests
    // that arrive meanwhile are kept for the event loop.
    xcb_change_property(connection_, XCB_PROP_MODE_APPEND, window_, atoms_.timeProperty,
                        XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(connection_);
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection_)) {
        if ((event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY) {
            const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            if (notify->window == window_ && notify->atom == atoms_.timeProperty) {
                const xcb_timestamp_t time = notify->time;
                std::free(event);
                return time;
            }
        }
        pending_.push_back(event);
    }
    return XCB_CURRENT_TIME;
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
    const int fd = xcb_get_file_descriptor(connection_);
    for (;;) {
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
            return;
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
        std::array<pollfd, 2> readable{pollfd{wakeRead_, POLLIN, 0}, pollfd{fd, POLLIN, 0}};
        ::poll(readable.data(), connected ? 2 : 1, IDLE_POLL_MS);
        std::array<char, 64> drained{};
        while (::read(wakeRead_, drained.data(), drained.size()) > 0) {
        }
    }
}

Result X11ClipboardOwner::take(Text text) {
    if (xcb_connection_has_error(connection_) != 0) {
        return Result::failure("the connection to the X server is lost");
    }
    const xcb_timestamp_t time = serverTime();
    xcb_set_selection_owner(connection_, window_, atoms_.clipboard, time);
    const auto owner = owned(xcb_get_selection_owner_reply(
        connection_, xcb_get_selection_owner(connection_, atoms_.clipboard), nullptr));
    if (!owner || owner->owner != window_) {
        return Result::failure("another program kept the clipboard");
    }
    text_ = std::move(text);
    ownedSince_ = time;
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
    const bool served = request.selection == atoms_.clipboard && text_ &&
                        (request.time == XCB_CURRENT_TIME || request.time >= ownedSince_) &&
                        serve(request, property);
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
    Transfer transfer{request.requestor, property, target, text_, 0, Clock::now()};
    if (target == atoms_.utf8String || target == atoms_.text) {
        transfer.type = atoms_.utf8String;
    } else if (target == XCB_ATOM_STRING) {
        transfer.bytes = std::make_shared<const std::string>(latin1Of(*text_));
    } else if (target != atoms_.mimeUtf8 && target != atoms_.mimePlain) {
        return false;  // MULTIPLE and everything that is not text
    }
    if (transfer.bytes->size() <= pieceBytes_) {
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, request.requestor, property,
                            transfer.type, 8, static_cast<std::uint32_t>(transfer.bytes->size()),
                            transfer.bytes->data());
        return true;
    }
    // In pieces: each is asked for by the requestor deleting the one before.
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection_, request.requestor, XCB_CW_EVENT_MASK, &events);
    const auto size =
        static_cast<std::uint32_t>(std::min<std::size_t>(transfer.bytes->size(), UINT32_MAX));
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, request.requestor, property,
                        atoms_.incr, 32, 1, &size);
    std::erase_if(transfers_, [&](const Transfer& t) {
        return t.requestor == request.requestor && t.property == property;
    });
    transfers_.push_back(std::move(transfer));
    return true;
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
    const std::size_t left = found->bytes->size() - found->sent;
    const auto piece = static_cast<std::uint32_t>(std::min<std::size_t>(left, pieceBytes_));
    // Straight from the slot's bytes; a piece of none says the text is complete.
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, found->requestor, found->property,
                        found->type, 8, piece, found->bytes->data() + found->sent);
    xcb_flush(connection_);
    found->sent += piece;
    found->lastActivity = Clock::now();
    if (piece == 0) {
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
    const int fd = xcb_get_file_descriptor(connection_);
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
        pollfd readable{fd, POLLIN, 0};
        ::poll(&readable, 1, 50);
    }
}

}  // namespace harumo::qt
