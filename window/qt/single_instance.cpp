#include "window/qt/single_instance.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QMessageBox>
#include <QThread>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "store/display_path.h"
#include "store/fill_in.h"
#include "store/store_wording.h"
#include "window/instance_name.h"
#include "window/qt/qt_text.h"
#include "window/qt/same_user_listener.h"

namespace harumo::qt {

namespace {

constexpr std::string_view SHOW_REQUEST = "show";
constexpr std::string_view SHOWN_REPLY = "shown";
constexpr std::string_view CLOSING_REPLY = "closing";
constexpr std::size_t LONGEST_LINE = 64;
constexpr std::string_view CLOSING_SUFFIX = "-closing";

constexpr int MOST_LINKS = 40;

// A link whose target does not exist yet stands for that target: the first save creates the file
// there.
std::optional<std::filesystem::path> resolveLinked(const std::filesystem::path& path, int links) {
    std::error_code error;
    std::filesystem::path canonical = std::filesystem::canonical(path, error);
    if (!error) {
        return canonical;
    }
    if (links >= MOST_LINKS || !std::filesystem::is_symlink(path, error)) {
        return std::nullopt;
    }
    std::filesystem::path target = std::filesystem::read_symlink(path, error);
    if (error) {
        return std::nullopt;
    }
    if (target.is_relative()) {
        target = path.parent_path() / target;
    }
    return canonicalSlotFile(target, [links](const std::filesystem::path& next) {
        return resolveLinked(next, links + 1);
    });
}

std::optional<std::filesystem::path> resolveExisting(const std::filesystem::path& path) {
    return resolveLinked(path, 0);
}

struct AbstractAddress {
    sockaddr_un address{};
    socklen_t length = 0;
};

// A name in the abstract namespace has no file behind it: nobody can put one in its way, take
// its folder, or leave it stale.
AbstractAddress abstractAddress(std::string_view name) {
    AbstractAddress abstract;
    abstract.address.sun_family = AF_UNIX;
    const std::size_t size = std::min(name.size(), sizeof abstract.address.sun_path - 1);
    std::memcpy(abstract.address.sun_path + 1, name.data(), size);
    abstract.length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + size);
    return abstract;
}

SocketFd newSocket() {
    return SocketFd{::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)};
}

struct Bound {
    SocketFd fd;
    int error = 0;  // EADDRINUSE: another process holds the name
};

Bound bindListening(std::string_view name) {
    SocketFd fd = newSocket();
    if (!fd) {
        return {{}, errno};
    }
    const AbstractAddress at = abstractAddress(name);
    if (::bind(fd.get(), reinterpret_cast<const sockaddr*>(&at.address), at.length) != 0 ||
        ::listen(fd.get(), SOMAXCONN) != 0) {
        return {{}, errno};
    }
    return {std::move(fd), 0};
}

enum class Reach { Connected, Nobody, Full };

// A holder whose queue is full is there, but cannot take the call.
Reach connectTo(const SocketFd& fd, std::string_view name) {
    const AbstractAddress at = abstractAddress(name);
    if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&at.address), at.length) == 0) {
        return Reach::Connected;
    }
    return errno == EAGAIN ? Reach::Full : Reach::Nobody;
}

bool holdsClosingName(const std::string& name) {
    const SocketFd probe = newSocket();
    if (!probe) {
        return false;
    }
    switch (connectTo(probe, name + std::string{CLOSING_SUFFIX})) {
        case Reach::Connected:
            return peerUser(probe) == ::geteuid();
        case Reach::Full:
            return true;
        case Reach::Nobody:
            break;
    }
    return false;
}

HolderAnswer answerOf(std::string_view line) {
    if (line == SHOWN_REPLY) {
        return HolderAnswer::Shown;
    }
    if (line == CLOSING_REPLY) {
        return HolderAnswer::Closing;
    }
    return HolderAnswer::Silent;  // not a word of ours
}

ClaimPatience::Clock::time_point now() {
    return ClaimPatience::Clock::now();
}

}  // namespace

SingleInstance::SingleInstance(const std::filesystem::path& slotFile)
    : slotFile_{canonicalSlotFile(slotFile, resolveExisting)},
      name_{instanceName(slotFile_) + "-" + std::to_string(::geteuid())} {
}

SingleInstance::~SingleInstance() = default;

ClaimOutcome SingleInstance::claim() {
    const std::string noAnswer = fillIn(storeWording().instanceSilent, {displayPath(slotFile_)});
    ClaimPatience patience{now()};
    for (;;) {
        Bound bound = bindListening(name_);
        if (bound.fd) {
            return listen(std::move(bound.fd));
        }
        if (bound.error != EADDRINUSE) {
            return refused(std::strerror(bound.error));
        }
        switch (askToShow(patience)) {
            case ClaimStep::HandOver:
                return {InstanceClaim::HandedOver, {}};
            case ClaimStep::GiveUp:
                return {InstanceClaim::NoAnswer, noAnswer};
            case ClaimStep::Refuse:
                return refused(storeWording().nameHeldByStranger);
            case ClaimStep::AskAgain:
                break;
        }
        QThread::msleep(static_cast<unsigned long>(CLAIM_RETRY_PAUSE.count()));
    }
}

ClaimStep SingleInstance::askToShow(ClaimPatience& patience) const {
    const SocketFd socket = newSocket();
    if (!socket) {
        return patience.after(HolderAnswer::NotThere, now());
    }
    switch (connectTo(socket, name_)) {
        case Reach::Connected:
            break;
        case Reach::Full:
            return patience.after(
                holdsClosingName(name_) ? HolderAnswer::Closing : HolderAnswer::Silent, now());
        case Reach::Nobody:
            return patience.after(HolderAnswer::NotThere, now());
    }
    if (peerUser(socket) != ::geteuid()) {
        return patience.after(HolderAnswer::Stranger, now());
    }
    const std::string request = std::string{SHOW_REQUEST} + "\n";
    if (::send(socket.get(), request.data(), request.size(), MSG_NOSIGNAL) !=
        static_cast<ssize_t>(request.size())) {
        return patience.after(HolderAnswer::Closing, now());  // it went away meanwhile
    }
    std::string reply;
    for (;;) {
        pollfd readable{socket.get(), POLLIN, 0};
        if (::poll(&readable, 1, static_cast<int>(CLAIM_ANSWER_SLICE.count())) > 0) {
            std::array<char, LONGEST_LINE> bytes{};
            const ssize_t got = ::recv(socket.get(), bytes.data(), bytes.size(), 0);
            if (got <= 0) {
                if (got < 0 && errno == EAGAIN) {
                    continue;
                }
                return patience.after(HolderAnswer::Closing, now());  // gone while asked
            }
            reply.append(bytes.data(), static_cast<std::size_t>(got));
            if (const auto end = reply.find('\n'); end != std::string::npos) {
                return patience.after(answerOf(std::string_view{reply}.substr(0, end)), now());
            }
            if (reply.size() > LONGEST_LINE) {
                return patience.after(HolderAnswer::Silent, now());
            }
            continue;
        }
        const HolderAnswer meanwhile =
            holdsClosingName(name_) ? HolderAnswer::Closing : HolderAnswer::Silent;
        if (const ClaimStep step = patience.after(meanwhile, now()); step != ClaimStep::AskAgain) {
            return step;
        }
    }
}

ClaimOutcome SingleInstance::refused(const std::string& why) const {
    return {InstanceClaim::Refused,
            fillIn(storeWording().instanceUnguarded, {displayPath(slotFile_), why})};
}

ClaimOutcome SingleInstance::listen(SocketFd listening) {
    listener_ = std::make_unique<SameUserListener>(
        std::move(listening), LONGEST_LINE,
        [this](std::string_view request) { return answer(request); });
    return {InstanceClaim::First, {}};
}

void SingleInstance::closingBegun() {
    if (listener_ && !closing_) {
        closing_ = bindListening(name_ + std::string{CLOSING_SUFFIX}).fd;
    }
}

void SingleInstance::closingCalledOff() {
    closing_ = SocketFd{};
}

std::optional<std::string> SingleInstance::answer(std::string_view request) const {
    if (request != SHOW_REQUEST || !showRequest_) {
        return std::nullopt;  // hung up on
    }
    switch (showRequest_()) {
        case ShowOutcome::Shown:
            return std::string{SHOWN_REPLY};
        case ShowOutcome::Closing:
            break;
    }
    return std::string{CLOSING_REPLY};
}

void SingleInstance::tellNoAnswer() const {
    QMessageBox notice{QMessageBox::Warning, tr("Harumo"),
                       tr("Harumo is already running on %1, but it does not answer.")
                           .arg(toQString(displayPath(slotFile_))),
                       QMessageBox::Ok};
    notice.setObjectName(QStringLiteral("NoAnswer"));
    notice.setInformativeText(
        tr("This start ends without opening the slots, so that nothing is overwritten. Wait a "
           "moment and start Harumo again, or end the program that does not answer."));
    notice.exec();
}

void SingleInstance::tellRefused(const std::string& reason) const {
    QMessageBox notice{QMessageBox::Warning, tr("Harumo"), toQString(reason), QMessageBox::Ok};
    notice.setObjectName(QStringLiteral("Refused"));
    notice.exec();
}

}  // namespace harumo::qt
