#include "window/qt/single_instance.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>
#include <QLockFile>
#include <QMessageBox>
#include <QThread>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <system_error>

#include "store/display_path.h"
#include "store/fill_in.h"
#include "store/store_wording.h"
#include "window/instance_name.h"
#include "window/qt/qt_text.h"

namespace harumo::qt {

namespace {

constexpr QByteArrayView SHOW_REQUEST = "show";
constexpr QByteArrayView SHOWN_REPLY = "shown";
constexpr QByteArrayView CLOSING_REPLY = "closing";
constexpr qint64 LONGEST_LINE = 64;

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

// Only the user may enter the folder: whoever can reach the socket can ask for the window, and
// whoever can write there could put a socket of their own in its place.
Result checkPrivate(const std::filesystem::path& folder) {
    struct stat status {};
    if (::lstat(folder.c_str(), &status) != 0) {
        return Result::failure(
            fillIn(storeWording().cannotUseFolder, {displayPath(folder), std::strerror(errno)}));
    }
    if (!S_ISDIR(status.st_mode) || status.st_uid != ::geteuid() ||
        (status.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        return Result::failure(fillIn(storeWording().folderNotPrivate, {displayPath(folder)}));
    }
    return Result::success();
}

// The user's runtime folder; where the session has none, a folder of the user's own in the
// temporary folder.
Result findRuntimeFolder(std::filesystem::path& folder) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && std::filesystem::path{runtime}.is_absolute() &&
        checkPrivate(runtime).ok()) {
        folder = runtime;
        return Result::success();
    }
    folder = std::filesystem::path{QDir::tempPath().toStdString()} /
             ("harumo-" + std::to_string(::geteuid()));
    if (::mkdir(folder.c_str(), S_IRWXU) != 0 && errno != EEXIST) {
        return Result::failure(
            fillIn(storeWording().cannotCreateFolder, {displayPath(folder), std::strerror(errno)}));
    }
    return checkPrivate(folder);
}

bool sameUser(const QLocalSocket& caller) {
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::getsockopt(static_cast<int>(caller.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer,
                     &size) != 0) {
        return false;
    }
    return peer.uid == ::geteuid();
}

enum class Answer {
    Shown,
    Closing,       // the program is ending, or went away while asked
    NotListening,  // not yet, or no longer
    Silent,        // connected, but no answer in time
};

Answer askToShow(const QString& socketPath, QDeadlineTimer deadline) {
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(static_cast<int>(deadline.remainingTime()))) {
        return Answer::NotListening;
    }
    socket.write(SHOW_REQUEST.data(), SHOW_REQUEST.size());
    socket.write("\n", 1);
    socket.flush();
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
            return socket.state() == QLocalSocket::ConnectedState ? Answer::Silent
                                                                  : Answer::Closing;
        }
    }
    const QByteArray reply = socket.readLine(LONGEST_LINE).trimmed();
    if (reply == SHOWN_REPLY) {
        return Answer::Shown;
    }
    return reply == CLOSING_REPLY ? Answer::Closing : Answer::Silent;
}

}  // namespace

SingleInstance::SingleInstance(const std::filesystem::path& slotFile)
    : slotFile_{canonicalSlotFile(slotFile, resolveExisting)} {
}

SingleInstance::~SingleInstance() = default;

ClaimOutcome SingleInstance::claim() {
    std::filesystem::path folder;
    if (const Result found = findRuntimeFolder(folder); !found) {
        return {InstanceClaim::Unguarded, found.reason()};
    }
    const std::filesystem::path base = folder / instanceName(slotFile_);
    socketPath_ = QString::fromStdString(base.string());
    lock_ = std::make_unique<QLockFile>(socketPath_ + QStringLiteral(".lock"));
    // Held for the whole run: only a holder that is gone makes the lock stale, never its age.
    lock_->setStaleLockTime(0);
    const std::string noAnswer = fillIn(storeWording().instanceSilent, {displayPath(slotFile_)});
    const QDeadlineTimer deadline{CLAIM_WAIT};
    for (;;) {
        if (lock_->tryLock(0)) {
            return listen();
        }
        if (lock_->error() != QLockFile::LockFailedError) {
            return {InstanceClaim::Unguarded,
                    fillIn(storeWording().cannotLock, {displayPath(base) + ".lock"})};
        }
        switch (askToShow(socketPath_, deadline)) {
            case Answer::Shown:
                return {InstanceClaim::HandedOver, {}};
            case Answer::Silent:
                return {InstanceClaim::NoAnswer, noAnswer};
            case Answer::Closing:
            case Answer::NotListening:
                break;
        }
        if (deadline.hasExpired()) {
            return {InstanceClaim::NoAnswer, noAnswer};
        }
        QThread::msleep(static_cast<unsigned long>(CLAIM_RETRY_PAUSE.count()));
    }
}

ClaimOutcome SingleInstance::listen() {
    // A socket left by a program that died; the lock says nobody listens on it any more.
    QLocalServer::removeServer(socketPath_);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_.listen(socketPath_)) {
        return {InstanceClaim::Unguarded,
                fillIn(storeWording().cannotReach, {toUtf8(server_.errorString())})};
    }
    connect(&server_, &QLocalServer::newConnection, this, &SingleInstance::acceptCallers);
    return {InstanceClaim::First, {}};
}

void SingleInstance::acceptCallers() {
    while (QLocalSocket* caller = server_.nextPendingConnection()) {
        if (!sameUser(*caller)) {
            caller->abort();
            caller->deleteLater();
            continue;
        }
        connect(caller, &QLocalSocket::disconnected, caller, &QObject::deleteLater);
        connect(caller, &QLocalSocket::readyRead, this, [this, caller] { answer(*caller); });
        answer(*caller);  // the request may have come with the connection
    }
}

void SingleInstance::answer(QLocalSocket& caller) {
    if (!caller.canReadLine()) {
        if (caller.bytesAvailable() > LONGEST_LINE) {
            caller.abort();
            caller.deleteLater();
        }
        return;
    }
    const QByteArray request = caller.readLine(LONGEST_LINE).trimmed();
    if (request != SHOW_REQUEST || !showRequest_) {
        caller.abort();
        caller.deleteLater();
        return;
    }
    const QByteArrayView reply = [this] {
        switch (showRequest_()) {
            case ShowOutcome::Shown:
                return SHOWN_REPLY;
            case ShowOutcome::Closing:
                break;
        }
        return CLOSING_REPLY;
    }();
    caller.write(reply.data(), reply.size());
    caller.write("\n", 1);
    caller.disconnectFromServer();  // once the reply is written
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

}  // namespace harumo::qt
