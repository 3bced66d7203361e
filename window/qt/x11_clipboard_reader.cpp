#include "window/qt/x11_clipboard_reader.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <new>
#include <optional>
#include <tuple>
#include <utility>

#include "window/qt/x11_text_forms.h"

namespace harumo::qt {

namespace {

using Outcome = ClipboardRead::Outcome;
using std::chrono::milliseconds;

// How often, while nothing arrives, the window gets to paint and the owner is looked for.
constexpr milliseconds POLL_SLICE{20};
constexpr milliseconds OWNER_CHECK{100};
// A large property is fetched in pieces of this many bytes, so that the reply and the text are
// never both whole in memory.
constexpr std::uint32_t PIECE_BYTES = 4 * 1024 * 1024;
// Target names are kept between pastes, as most owners list the same few; an owner that lists
// thousands of new ones each time must not make the cache grow without end.
constexpr std::size_t NAME_CACHE_LIMIT = 512;

// Room for a text that arrives in pieces: grown by what arrived, never by what the owner
// announced, which may be anything. The announced size is taken once a quarter of it is there,
// so that a text of the size announced is not copied into twice its room at the end.
std::size_t grownCapacity(std::size_t capacity, std::size_t needed, std::size_t announced) {
    if (needed <= capacity) {
        return capacity;
    }
    if (announced >= needed && announced / 4 <= needed) {
        return announced;
    }
    return std::max(needed, 2 * capacity);
}

ClipboardRead outcome(Outcome o) {
    return ClipboardRead{o, {}};
}

}  // namespace

struct X11ClipboardReader::Transfer {
    milliseconds limit;
    Clock::time_point began;
    Clock::time_point deadline;
    const WhileWaiting& whileWaiting;
    xcb_window_t owner = XCB_NONE;
    xcb_timestamp_t time = XCB_CURRENT_TIME;
    Clock::time_point lastOwnerCheck = Clock::now();
    Clock::time_point lastWhileWaiting = Clock::now();
    bool closing = false;
};

void X11ClipboardReader::notice(Waiting waiting, Transfer& transfer) {
    if (waiting == Waiting::Closing && !transfer.closing) {
        transfer.closing = true;
        transfer.deadline = std::min(transfer.deadline, transfer.began + transfer.limit);
    }
}

std::unique_ptr<X11ClipboardReader> X11ClipboardReader::connect() {
    const std::optional<OwnConnection> own = connectWithWindow();
    if (!own) {
        return nullptr;
    }
    return std::unique_ptr<X11ClipboardReader>{new X11ClipboardReader{*own}};
}

X11ClipboardReader::X11ClipboardReader(OwnConnection own)
    : connection_{own.connection}, window_{own.window}, root_{own.root} {
    std::tie(clipboard_, targets_, incr_, property_) =
        internAtoms<std::tuple<xcb_atom_t, xcb_atom_t, xcb_atom_t, xcb_atom_t>>(
            own.connection, "CLIPBOARD", "TARGETS", "INCR", "HARUMO_CLIPBOARD");
}

X11ClipboardReader::~X11ClipboardReader() {
    if (window_ != XCB_WINDOW_NONE) {
        xcb_destroy_window(connection_, window_);
    }
    xcb_disconnect(connection_);
}

void X11ClipboardReader::forgetNamesBeyond(std::size_t room) {
    if (names_.size() + room > NAME_CACHE_LIMIT) {
        names_.clear();
    }
}

const std::string& X11ClipboardReader::nameOf(xcb_atom_t atom) {
    auto found = names_.find(atom);
    if (found == names_.end()) {
        forgetNamesBeyond(1);
        const auto reply = owned(
            xcb_get_atom_name_reply(connection_, xcb_get_atom_name(connection_, atom), nullptr));
        std::string name;
        if (reply) {
            name.assign(xcb_get_atom_name_name(reply.get()),
                        static_cast<std::size_t>(xcb_get_atom_name_name_length(reply.get())));
        }
        found = names_.emplace(atom, std::move(name)).first;
    }
    return found->second;
}

ClipboardRead X11ClipboardReader::read(milliseconds limit, const WhileWaiting& whileWaiting) {
    if (xcb_connection_has_error(connection_) != 0) {
        return outcome(Outcome::Unavailable);
    }
    // Whatever a silent owner of an earlier paste sent late belongs to that paste, and so does
    // what it may still send: this read asks from a window it has never heard of, and what an
    // owner leaves there goes with the window.
    while (xcb_generic_event_t* stale = xcb_poll_for_event(connection_)) {
        std::free(stale);
    }
    if (window_ == XCB_WINDOW_NONE) {
        window_ = newPropertyWindow(connection_, root_);
    }
    ClipboardRead read = readOnOwnWindow(limit, whileWaiting);
    xcb_destroy_window(connection_, window_);
    xcb_flush(connection_);
    window_ = XCB_WINDOW_NONE;
    return read;
}

ClipboardRead X11ClipboardReader::readOnOwnWindow(milliseconds limit,
                                                  const WhileWaiting& whileWaiting) {
    const Clock::time_point now = Clock::now();
    Transfer transfer{limit, now, now + limit, whileWaiting};
    const auto owner = owned(xcb_get_selection_owner_reply(
        connection_, xcb_get_selection_owner(connection_, clipboard_), nullptr));
    if (!owner) {
        return outcome(Outcome::Unavailable);
    }
    if (owner->owner == XCB_NONE) {
        return outcome(Outcome::NoText);
    }
    transfer.owner = owner->owner;
    if (std::optional<ClipboardRead> failed = failureOf(serverTime(transfer), transfer)) {
        return *failed;
    }
    try {
        return readFrom(transfer);
    } catch (const std::bad_alloc&) {
        return outcome(Outcome::OutOfMemory);
    }
}

xcb_window_t X11ClipboardReader::clipboardOwner() {
    const auto owner = owned(xcb_get_selection_owner_reply(
        connection_, xcb_get_selection_owner(connection_, clipboard_), nullptr));
    return owner ? owner->owner : xcb_window_t{XCB_NONE};
}

X11ClipboardReader::Wait X11ClipboardReader::serverTime(Transfer& transfer) {
    // A requestor names the time of the click's moment; a zero-length change to a property of
    // its own window is how it learns the server's clock. Replacing, unlike appending, cannot be
    // refused for a type that differs from what the property held.
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, property_, XCB_ATOM_STRING, 8,
                        0, nullptr);
    xcb_flush(connection_);
    return awaitEvent(
        [&](const xcb_generic_event_t& event) {
            if ((event.response_type & 0x7F) != XCB_PROPERTY_NOTIFY) {
                return false;
            }
            const auto& notify = reinterpret_cast<const xcb_property_notify_event_t&>(event);
            if (notify.window != window_ || notify.atom != property_) {
                return false;
            }
            transfer.time = notify.time;
            return true;
        },
        transfer);
}

std::optional<ClipboardRead> X11ClipboardReader::failureOf(Wait wait, Transfer& transfer) {
    switch (wait) {
        case Wait::Arrived:
            break;
        case Wait::TimedOut:
            return outcome(Outcome::TimedOut);
        case Wait::OwnerGone:
            transfer.owner = XCB_NONE;  // an owner that is gone is asked for no other form
            return outcome(Outcome::Refused);
        case Wait::ConnectionLost:
            return outcome(Outcome::Unavailable);
    }
    return std::nullopt;
}

ClipboardRead X11ClipboardReader::readFrom(Transfer& transfer) {
    Wait wait = Wait::Arrived;
    std::vector<xcb_atom_t> candidates = targetsOf(transfer, wait);
    if (std::optional<ClipboardRead> failed = failureOf(wait, transfer)) {
        return *failed;
    }
    if (candidates.empty()) {
        return outcome(Outcome::NoText);
    }
    // An owner that lists a form and then refuses it may still hand out another.
    for (const xcb_atom_t target : candidates) {
        ClipboardRead read = readTarget(target, transfer);
        if (read.outcome != Outcome::Refused || transfer.owner == XCB_NONE) {
            return read;
        }
    }
    return outcome(Outcome::Refused);
}

std::vector<xcb_atom_t> X11ClipboardReader::targetsOf(Transfer& transfer, Wait& wait) {
    xcb_atom_t property = XCB_NONE;
    wait = convert(targets_, transfer, property);
    if (wait != Wait::Arrived) {
        return {};
    }
    std::vector<xcb_atom_t> listed;
    if (property != XCB_NONE) {
        const auto reply =
            owned(xcb_get_property_reply(connection_,
                                         xcb_get_property(connection_, 1, window_, property_,
                                                          XCB_GET_PROPERTY_TYPE_ANY, 0, 64 * 1024),
                                         nullptr));
        if (reply && reply->format == 32) {
            const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
            listed.assign(atoms, atoms + xcb_get_property_value_length(reply.get()) / 4);
        }
    }
    if (listed.empty()) {
        // An owner that cannot list its targets is asked for the two forms that every X11
        // program knows.
        return {internAtom(connection_, "UTF8_STRING"), XCB_ATOM_STRING};
    }
    // Ask for every unknown name at once: one round trip, not one per target. A listing too long
    // for the cache is read for this paste only.
    std::vector<std::string> names(listed.size());
    std::vector<std::pair<std::size_t, xcb_get_atom_name_cookie_t>> asked;
    for (std::size_t i = 0; i < listed.size(); ++i) {
        if (const auto known = names_.find(listed[i]); known != names_.end()) {
            names[i] = known->second;
        } else {
            asked.emplace_back(i, xcb_get_atom_name(connection_, listed[i]));
        }
    }
    const bool keep = asked.size() <= NAME_CACHE_LIMIT;
    if (keep) {
        forgetNamesBeyond(asked.size());
    }
    for (const auto& [i, cookie] : asked) {
        const auto reply = owned(xcb_get_atom_name_reply(connection_, cookie, nullptr));
        if (reply) {
            names[i].assign(xcb_get_atom_name_name(reply.get()),
                            static_cast<std::size_t>(xcb_get_atom_name_name_length(reply.get())));
        }
        if (keep) {
            names_.emplace(listed[i], names[i]);
        }
    }
    std::vector<xcb_atom_t> chosen;
    for (const std::size_t i : textTargetsByPreference(names)) {
        chosen.push_back(listed[i]);
    }
    return chosen;
}

X11ClipboardReader::Wait X11ClipboardReader::convert(xcb_atom_t target, Transfer& transfer,
                                                     xcb_atom_t& property) {
    xcb_delete_property(connection_, window_, property_);
    xcb_convert_selection(connection_, window_, clipboard_, target, property_, transfer.time);
    xcb_flush(connection_);
    return awaitEvent(
        [&](const xcb_generic_event_t& event) {
            if ((event.response_type & 0x7F) != XCB_SELECTION_NOTIFY) {
                return false;
            }
            const auto& notify = reinterpret_cast<const xcb_selection_notify_event_t&>(event);
            // The owner echoes the request's time; an answer to an earlier request is not this.
            if (notify.requestor != window_ || notify.selection != clipboard_ ||
                notify.target != target ||
                (notify.time != transfer.time && notify.time != XCB_CURRENT_TIME)) {
                return false;
            }
            property = notify.property;
            return true;
        },
        transfer);
}

ClipboardRead X11ClipboardReader::readTarget(xcb_atom_t target, Transfer& transfer) {
    xcb_atom_t property = XCB_NONE;
    if (std::optional<ClipboardRead> failed =
            failureOf(convert(target, transfer, property), transfer)) {
        return *failed;
    }
    if (property == XCB_NONE) {
        return outcome(Outcome::Refused);
    }
    // First only the type and the size; the bytes follow in pieces.
    const auto head = owned(xcb_get_property_reply(
        connection_,
        xcb_get_property(connection_, 0, window_, property_, XCB_GET_PROPERTY_TYPE_ANY, 0, 1),
        nullptr));
    if (!head || head->type == XCB_NONE) {
        return outcome(Outcome::Refused);
    }
    if (head->type == incr_) {
        std::size_t announced = 0;
        if (head->format == 32 && xcb_get_property_value_length(head.get()) >= 4) {
            announced = *static_cast<const std::uint32_t*>(xcb_get_property_value(head.get()));
        }
        return readIncrementally(announced, transfer);
    }
    const std::size_t size =
        static_cast<std::size_t>(xcb_get_property_value_length(head.get())) + head->bytes_after;
    return readProperty(head->format == 8 ? head->type : XCB_NONE, size, transfer);
}

ClipboardRead X11ClipboardReader::readProperty(xcb_atom_t type, std::size_t size,
                                               Transfer& transfer) {
    const std::optional<TextForm> form = type != XCB_NONE ? textFormOf(nameOf(type)) : std::nullopt;
    if (!form || size > MAX_TEXT_BYTES) {
        xcb_delete_property(connection_, window_, property_);
        xcb_flush(connection_);
        return outcome(form ? Outcome::OutOfMemory : Outcome::NotText);
    }
    // The server holds these bytes already: their size is what arrived, not a promise.
    std::string bytes;
    bytes.reserve(size);
    for (std::uint32_t offset = 0;;) {
        const auto piece = owned(xcb_get_property_reply(
            connection_,
            xcb_get_property(connection_, 0, window_, property_, type, offset / 4, PIECE_BYTES / 4),
            nullptr));
        if (!piece || piece->type != type || bytes.size() > MAX_TEXT_BYTES) {
            return outcome(Outcome::Refused);  // taken away or changed under the read
        }
        const int length = xcb_get_property_value_length(piece.get());
        bytes.append(static_cast<const char*>(xcb_get_property_value(piece.get())),
                     static_cast<std::size_t>(length));
        if (piece->bytes_after == 0 || length == 0) {
            break;
        }
        offset += static_cast<std::uint32_t>(length);
        if (transfer.whileWaiting) {
            notice(transfer.whileWaiting(), transfer);
        }
    }
    xcb_delete_property(connection_, window_, property_);
    xcb_flush(connection_);
    return ClipboardRead{Outcome::Text, utf8FromForm(*form, std::move(bytes))};
}

ClipboardRead X11ClipboardReader::readIncrementally(std::size_t announced, Transfer& transfer) {
    std::string bytes;
    xcb_atom_t type = XCB_NONE;
    // Deleting the INCR property asks for the first piece.
    xcb_delete_property(connection_, window_, property_);
    xcb_flush(connection_);
    for (;;) {
        const Wait wait = awaitEvent(
            [&](const xcb_generic_event_t& event) {
                if ((event.response_type & 0x7F) != XCB_PROPERTY_NOTIFY) {
                    return false;
                }
                const auto& notify = reinterpret_cast<const xcb_property_notify_event_t&>(event);
                return notify.window == window_ && notify.atom == property_ &&
                       notify.state == XCB_PROPERTY_NEW_VALUE;
            },
            transfer);
        if (std::optional<ClipboardRead> failed = failureOf(wait, transfer)) {
            return *failed;
        }
        // Deleting the piece once read asks for the next one. A piece beyond what a paste takes
        // is not fetched at all.
        const std::size_t room = MAX_TEXT_BYTES - bytes.size();
        const auto piece = owned(xcb_get_property_reply(
            connection_,
            xcb_get_property(connection_, 1, window_, property_, XCB_GET_PROPERTY_TYPE_ANY, 0,
                             static_cast<std::uint32_t>(std::min<std::size_t>(
                                 room / 4 + 1, std::numeric_limits<std::uint32_t>::max() / 4))),
            nullptr));
        xcb_flush(connection_);
        if (!piece) {
            return outcome(Outcome::Refused);
        }
        const auto length = static_cast<std::size_t>(xcb_get_property_value_length(piece.get()));
        if (length == 0 && piece->bytes_after == 0) {
            break;  // the end
        }
        if (type == XCB_NONE) {
            type = piece->type;
            if (piece->format != 8 || !textFormOf(nameOf(type))) {
                return outcome(Outcome::NotText);
            }
        }
        if (piece->type != type || piece->format != 8) {
            return outcome(Outcome::Refused);  // a piece of another kind is no part of this text
        }
        if (length > room || piece->bytes_after > 0) {
            return outcome(Outcome::OutOfMemory);
        }
        bytes.reserve(grownCapacity(bytes.capacity(), bytes.size() + length, announced));
        bytes.append(static_cast<const char*>(xcb_get_property_value(piece.get())), length);
        // An owner that keeps sending is answering: a large text earns time by what arrived,
        // unless the window is to close.
        transfer.deadline =
            transfer.closing
                ? transfer.deadline
                : transfer.began + transfer.limit +
                      std::chrono::duration_cast<Clock::duration>(
                          std::chrono::seconds{1} * bytes.size() / BYTES_PER_EXTRA_SECOND);
    }
    if (type == XCB_NONE) {
        return outcome(Outcome::Text);
    }
    return ClipboardRead{Outcome::Text, utf8FromForm(*textFormOf(nameOf(type)), std::move(bytes))};
}

X11ClipboardReader::Wait X11ClipboardReader::awaitEvent(
    const std::function<bool(const xcb_generic_event_t&)>& wanted, Transfer& transfer) {
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            const auto eventOwned = owned(event);
            if (wanted(*event)) {
                return Wait::Arrived;
            }
        }
        if (xcb_connection_has_error(connection_) != 0) {
            return Wait::ConnectionLost;
        }
        const Clock::time_point now = Clock::now();
        if (now >= transfer.deadline) {
            return Wait::TimedOut;
        }
        if (now - transfer.lastOwnerCheck >= OWNER_CHECK) {
            transfer.lastOwnerCheck = now;
            // An owner that died, or gave the clipboard to another program, will not answer.
            const auto owner = owned(xcb_get_selection_owner_reply(
                connection_, xcb_get_selection_owner(connection_, clipboard_), nullptr));
            if (owner && owner->owner != transfer.owner) {
                return Wait::OwnerGone;
            }
            continue;  // the reply may have brought events with it
        }
        if (now - transfer.lastWhileWaiting >= POLL_SLICE && transfer.whileWaiting) {
            notice(transfer.whileWaiting(), transfer);
            transfer.lastWhileWaiting = Clock::now();
        }
        awaitReadable(connection_, std::min({transfer.deadline, now + POLL_SLICE,
                                             transfer.lastOwnerCheck + OWNER_CHECK}));
    }
}

}  // namespace harumo::qt
