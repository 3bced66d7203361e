#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>

#include "store/display_path.h"
#include "store/file_io.h"
#include "store/fill_in.h"
#include "store/store_wording.h"
#include "store/system_reason.h"
#include "store/temporary_files.h"

namespace harumo {

namespace {

std::string describe(const std::string& phrase, const std::filesystem::path& path, int error) {
    return fillIn(phrase, {displayPath(path), systemReason(error)});
}

// Closes on every way out, so that no failure path leaks the descriptor.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_{fd} {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor& operator=(Descriptor&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

// Link by link rather than through canonical(), which stops at a link whose target does not
// exist yet: the save would then put a file in place of the link instead of creating its target.
std::filesystem::path followLink(const std::filesystem::path& path) {
    constexpr int MAX_LINKS = 40;  // as the kernel allows before ELOOP
    std::filesystem::path target = path;
    for (int link = 0; link < MAX_LINKS; ++link) {
        std::error_code ec;
        if (!std::filesystem::is_symlink(target, ec))
            break;
        const std::filesystem::path next = std::filesystem::read_symlink(target, ec);
        if (ec)
            break;
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return target;
}

// A name no other save uses, even one of another process in the same folder.
Descriptor createTemporary(const std::filesystem::path& target, std::filesystem::path& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = temporaryPathFor(target, currentProcessId());
        const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return Descriptor{fd};
    }
    errno = EEXIST;
    return Descriptor{-1};
}

bool transientError(int error) {
    return error == EAGAIN || error == EWOULDBLOCK || error == EBUSY || error == EINTR;
}

// Root's save would otherwise hand the file to root, and the user's next save would fail. Anyone
// else may only give the file a group of their own; what cannot be kept is the saver's.
void keepOwner(int fd, const struct stat& old) {
    if (old.st_uid == ::geteuid() && old.st_gid == ::getegid())
        return;
    if (::fchown(fd, old.st_uid, old.st_gid) != 0)
        static_cast<void>(::fchown(fd, static_cast<uid_t>(-1), old.st_gid));
}

// The rename would replace even a file its owner made read-only; writing in place would not.
// A file nobody may write counts as read-only for root too, who could write it anyway.
Result refuseReadOnly(const std::filesystem::path& target, const struct stat& old) {
    if ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return Result::failure(fillIn(storeWording().readOnly, {displayPath(target)}));
    if (::access(target.c_str(), W_OK) != 0)
        return Result::failure(describe(storeWording().cannotWrite, target, errno));
    return Result::success();
}

// Makes the rename itself survive a power cut. Some file systems cannot sync a folder; and once
// the rename is done, the new file is what anyone reads: the save has happened either way.
void syncFolder(const std::filesystem::path& folder) {
    Descriptor dir{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (dir.get() >= 0)
        static_cast<void>(::fsync(dir.get()));
}

// Failures name the slot file: the temporary is the program's own business, and a name the user
// never chose tells them nothing about which file was not saved.
Result writeTemporary(int fd, const std::filesystem::path& name, const ByteProducer& produce,
                      const struct stat* old) {
    if (old)
        keepOwner(fd, *old);
    // After the owner: a change of owner clears the set-user-id and set-group-id bits.
    if (old && ::fchmod(fd, old->st_mode & 07777) != 0) {
        return Result::failure(describe(storeWording().cannotSetPermissions, name, errno));
    }
    int writeError = 0;
    Result produced = produce([&](std::string_view bytes) {
        if (writeError == 0 && !writeAll(fd, bytes))
            writeError = errno;
        return writeError == 0;
    });
    if (writeError != 0)
        return Result::failure(describe(storeWording().cannotWrite, name, writeError));
    if (!produced)
        return produced;
    if (::fsync(fd) != 0)
        return Result::failure(describe(storeWording().cannotFlush, name, errno));
    return Result::success();
}

// Copies what the temporary holds over the file, from its start, and cuts it to that length.
Result copyOver(int temporary, int file, const std::filesystem::path& target, off_t size) {
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(temporary, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return Result::failure(describe(storeWording().cannotRead, target, errno));
        if (got == 0)
            break;
        if (!writeAll(file, {buffer, static_cast<std::size_t>(got)}))
            return Result::failure(describe(storeWording().cannotWrite, target, errno));
    }
    if (::ftruncate(file, size) != 0 || ::fsync(file) != 0)
        return Result::failure(describe(storeWording().cannotWrite, target, errno));
    return Result::success();
}

// A file of several names (hard links) is written in place: a rename would put a new file under
// the name it is saved by and leave the old one, unchanged, under its other names. The new content
// is whole in the temporary first, and the file is given room for it before a byte of it is
// overwritten, so that a full disk stops the save while the file is as it was.
Result rewriteInPlace(int temporary, const std::filesystem::path& target) {
    const off_t size = ::lseek(temporary, 0, SEEK_END);
    if (size < 0 || ::lseek(temporary, 0, SEEK_SET) != 0)
        return Result::failure(describe(storeWording().cannotRead, target, errno));
    Descriptor file{::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY)};
    if (file.get() < 0)
        return Result::failure(describe(storeWording().cannotWrite, target, errno));
    // A file system that cannot reserve room leaves the check to the writes.
    const int reserved = size > 0 ? ::posix_fallocate(file.get(), 0, size) : 0;
    if (reserved != 0 && reserved != EOPNOTSUPP && reserved != EINVAL)
        return Result::failure(describe(storeWording().cannotWrite, target, reserved));
    return copyOver(temporary, file.get(), target, size);
}

// A link into a folder that is not there (a drive not mounted): the slots are where it leads, out
// of reach now, and not missing. A link to a file not made yet in a folder that is there stands for
// that file, which the first save makes.
bool linkOutOfReach(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_symlink(path, error))
        return false;
    return !std::filesystem::exists(folderOf(followLink(path)), error);
}

// Read when fd is open on a regular file; otherwise what stands in the way.
FileRead openForReading(const std::filesystem::path& path, Descriptor& fd, struct stat& info) {
    // O_NONBLOCK: a FIFO of that name must not hang the start.
    fd = Descriptor{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    if (fd.get() < 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR) {
            if (linkOutOfReach(path)) {
                return {FileRead::Outcome::Failed,
                        describe(storeWording().cannotFollowLink, path, error)};
            }
            return {FileRead::Outcome::Missing, {}};
        }
        return {FileRead::Outcome::Failed, describe(storeWording().cannotOpen, path, error),
                transientError(error)};
    }
    if (::fstat(fd.get(), &info) != 0) {
        return {FileRead::Outcome::Failed, describe(storeWording().cannotExamine, path, errno)};
    }
    if (S_ISDIR(info.st_mode)) {
        return {FileRead::Outcome::Failed, fillIn(storeWording().isFolder, {displayPath(path)})};
    }
    if (!S_ISREG(info.st_mode)) {
        return {FileRead::Outcome::Failed,
                fillIn(storeWording().notRegularFile, {displayPath(path)})};
    }
    return {FileRead::Outcome::Read, {}};
}

}  // namespace

FileRead readFilePieces(const std::filesystem::path& path, FilePieces& pieces) {
    Descriptor fd{-1};
    struct stat info {};
    FileRead read = openForReading(path, fd, info);
    if (read.outcome != FileRead::Outcome::Read)
        return read;
    pieces.expect(static_cast<std::uint64_t>(info.st_size));
    while (pieces.wantsMore()) {
        const std::span<char> room = pieces.room();
        const ssize_t got = ::read(fd.get(), room.data(), room.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const int error = errno;
            return {FileRead::Outcome::Failed, describe(storeWording().cannotRead, path, error),
                    transientError(error)};
        }
        if (got == 0)
            return read;
        pieces.filled(static_cast<std::size_t>(got));
    }
    return read;
}

std::filesystem::path saveTarget(const std::filesystem::path& path) {
    return followLink(path);
}

Result replaceFile(const std::filesystem::path& path, const ByteProducer& produce,
                   const BeforeReplace& beforeReplace) {
    const std::filesystem::path target = followLink(path);
    struct stat old {};
    const bool hadFile = ::stat(target.c_str(), &old) == 0;
    if (hadFile) {
        if (Result writable = refuseReadOnly(target, old); !writable)
            return writable;
    }

    std::filesystem::path temporary;
    Descriptor fd = createTemporary(target, temporary);
    if (fd.get() < 0) {
        const int error = errno;
        if (error == ENOENT) {
            if (std::optional<Result> gone = folderGoneFailure(target))
                return *std::move(gone);
        }
        return Result::failure(describe(storeWording().cannotWrite, target, error));
    }

    Result written = writeTemporary(fd.get(), target, produce, hadFile ? &old : nullptr);
    if (written && beforeReplace)
        written = beforeReplace(temporary);
    if (written && hadFile && old.st_nlink > 1) {
        written = rewriteInPlace(fd.get(), target);
        ::unlink(temporary.c_str());
        return written;
    }
    if (written && ::close(fd.release()) != 0) {
        written = Result::failure(describe(storeWording().cannotWrite, target, errno));
    }
    if (written && ::rename(temporary.c_str(), target.c_str()) != 0) {
        written = Result::failure(describe(storeWording().cannotReplace, target, errno));
    }
    if (!written) {
        ::unlink(temporary.c_str());
        return written;
    }
    syncFolder(folderOf(target));
    return Result::success();
}

std::optional<std::uint64_t> namesOf(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return static_cast<std::uint64_t>(info.st_nlink);
}

ProcessId currentProcessId() {
    return static_cast<ProcessId>(::getpid());
}

namespace {

// EPERM: it runs, as another user. A number beyond pid_t would name a process group.
bool processRunning(ProcessId process) {
    if (process > static_cast<ProcessId>(std::numeric_limits<pid_t>::max()))
        return false;
    return ::kill(static_cast<pid_t>(process), 0) == 0 || errno != ESRCH;
}

// The kernel counts a process's start in clock ticks since the machine started, the clock that
// goes on while the machine sleeps.
std::optional<std::chrono::system_clock::time_point> processStart(ProcessId process) {
    std::ifstream stat{"/proc/" + std::to_string(process) + "/stat"};
    std::string line;
    if (!std::getline(stat, line))
        return std::nullopt;
    // The command name, in parentheses, may hold blanks and parentheses of its own.
    const std::size_t nameEnd = line.rfind(')');
    if (nameEnd == std::string::npos)
        return std::nullopt;
    std::istringstream fields{line.substr(nameEnd + 1)};
    constexpr int FIELDS_BEFORE_START = 19;  // from the state to the start, the 22nd of the line
    std::string skipped;
    for (int field = 0; field < FIELDS_BEFORE_START; ++field)
        fields >> skipped;
    unsigned long long ticks = 0;
    const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
    timespec sinceBoot{};
    if (!(fields >> ticks) || ticksPerSecond <= 0 || ::clock_gettime(CLOCK_BOOTTIME, &sinceBoot))
        return std::nullopt;
    using std::chrono::nanoseconds;
    const auto now = std::chrono::system_clock::now();
    const nanoseconds booted{static_cast<long long>(sinceBoot.tv_sec) * 1'000'000'000LL +
                             sinceBoot.tv_nsec};
    const nanoseconds started{static_cast<long long>(ticks) * 1'000'000'000LL / ticksPerSecond};
    return now - std::chrono::duration_cast<std::chrono::system_clock::duration>(booted - started);
}

std::chrono::system_clock::time_point timeOf(const timespec& time) {
    using std::chrono::duration_cast;
    using std::chrono::system_clock;
    return system_clock::time_point{duration_cast<system_clock::duration>(
        std::chrono::seconds{time.tv_sec} + std::chrono::nanoseconds{time.tv_nsec})};
}

}  // namespace

std::optional<RunningProcess> runningProcess(ProcessId process) {
    if (!processRunning(process))
        return std::nullopt;
    return RunningProcess{processStart(process)};
}

// The folder's descriptor is the handle: the name is looked at and removed in that folder and
// never through a link. What another program puts in the leftover's place meanwhile loses at
// worst that name: a link is removed, not followed, and a folder is not removed at all.
Result removeLeftover(const std::filesystem::path& candidate, ProcessId writer) {
    const Descriptor folder{
        ::open(folderOf(candidate).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (folder.get() < 0)
        return cannotRemoveLeftover(candidate, systemReason(errno));
    const std::string name = candidate.filename().native();
    struct stat info {};
    if (::fstatat(folder.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? Result::success()
                               : cannotRemoveLeftover(candidate, systemReason(errno));
    if (!S_ISREG(info.st_mode) || info.st_nlink != 1)
        return Result::success();
    if (mayStillBeWriting(runningProcess(writer), timeOf(info.st_mtim)))
        return Result::success();
    if (::unlinkat(folder.get(), name.c_str(), 0) != 0 && errno != ENOENT)
        return cannotRemoveLeftover(candidate, systemReason(errno));
    return Result::success();
}

}  // namespace harumo
