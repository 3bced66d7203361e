// Built for Windows only; the guard lets the Linux build's checkers pass over it.
#ifdef _WIN32

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "store/display_path.h"
#include "store/file_io.h"
#include "store/file_io_win32.h"
#include "store/fill_in.h"
#include "store/store_wording.h"
#include "store/system_reason.h"
#include "store/temporary_files.h"
#include "store/win32_handle.h"
#include "store/win32_text.h"

namespace harumo {

namespace {

// What a replaced file keeps. Read-only is refused before a save. The archive bit is set, as on
// every file that changed, so that a backup takes the new slots.
constexpr DWORD KEPT_ATTRIBUTES =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

std::string describe(const std::string& phrase, const std::filesystem::path& path, DWORD error) {
    return fillIn(phrase, {displayPath(path), windowsReason(error)});
}

using win32::KernelHandle;

bool transientError(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}

bool writeAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD put = 0;
        if (!WriteFile(file, bytes.data(), chunk, &put, nullptr))
            return false;
        bytes.remove_prefix(put);
    }
    return true;
}

// The attributes are given at creation, so that the renamed file has them from its first moment.
KernelHandle createTemporary(const std::filesystem::path& target, std::filesystem::path& name,
                             DWORD attributes) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = temporaryPathFor(target, currentProcessId());
        HANDLE h =
            CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, attributes, nullptr);
        if (h != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS)
            return KernelHandle{h};
    }
    SetLastError(ERROR_FILE_EXISTS);
    return KernelHandle{};
}

// Whether something of that name stands in the folder although nothing can be opened by it: a
// link whose target is not there (a drive not mounted, a share not connected). Windows lists such
// a link with attributes of its own. Under Wine a link of the host system is not listed at all;
// only a file made by that name, which then fails, shows it. That file is gone again at once.
bool danglingLink(const std::filesystem::path& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES)
        return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    const KernelHandle probe{
        CreateFileW(path.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr)};
    const DWORD error = GetLastError();
    if (probe || (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS))
        return false;
    SetLastError(ERROR_FILE_NOT_FOUND);  // what the link's target is
    return true;
}

// The file a save replaces, through every link on the way; nothing for a link that cannot be
// followed (its target is not there). The name is asked of every file, not only of those that
// say they are links: under Wine a link of the host system looks like a plain file.
std::optional<std::filesystem::path> resolved(const std::filesystem::path& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        if (danglingLink(path))
            return std::nullopt;
        return path;  // nothing there yet
    }
    if (std::optional<std::filesystem::path> followed = win32::finalPathName(path))
        return followed;
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return std::nullopt;
    return path;  // a file system that cannot name its files: the path is the file
}

// MOVEFILE_WRITE_THROUGH returns only once the rename is on the disk. A program that has the file
// open for a moment (a synchronising client, a virus scanner) stops the rename, with a sharing
// violation or, under Wine, access denied; it usually lets go within a second. A read-only file
// never gets here.
bool renameOver(const std::filesystem::path& temporary, const std::filesystem::path& target) {
    constexpr int ATTEMPTS = 10;
    constexpr DWORD PAUSE_MS = 100;
    for (int attempt = 1;; ++attempt) {
        if (MoveFileExW(temporary.c_str(), target.c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return true;
        const DWORD error = GetLastError();
        const bool held = transientError(error) || error == ERROR_ACCESS_DENIED;
        if (!held || attempt == ATTEMPTS)
            return false;
        Sleep(PAUSE_MS);
        SetLastError(error);
    }
}

// Opened as often as a rename over it is tried: a program that has the file open for a moment
// usually lets go within a second.
KernelHandle openPatiently(const std::filesystem::path& path, DWORD access, DWORD share) {
    constexpr int ATTEMPTS = 10;
    constexpr DWORD PAUSE_MS = 100;
    for (int attempt = 1;; ++attempt) {
        KernelHandle file{CreateFileW(path.c_str(), access, share, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr)};
        const DWORD error = GetLastError();
        if (file || !transientError(error) || attempt == ATTEMPTS)
            return file;
        Sleep(PAUSE_MS);
    }
}

Result copyOver(HANDLE temporary, HANDLE file, const std::filesystem::path& target) {
    char buffer[65536];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(temporary, buffer, sizeof buffer, &got, nullptr))
            return Result::failure(describe(storeWording().cannotRead, target, GetLastError()));
        if (got == 0)
            break;
        if (!writeAll(file, {buffer, got}))
            return Result::failure(describe(storeWording().cannotWrite, target, GetLastError()));
    }
    if (!SetEndOfFile(file) || !FlushFileBuffers(file))
        return Result::failure(describe(storeWording().cannotWrite, target, GetLastError()));
    return Result::success();
}

// A file of several names (hard links) is written in place: a rename would put a new file under
// the name it is saved by and leave the old one, unchanged, under its other names. The new content
// is whole in the temporary first, and the file is made long enough for it before a byte of it is
// overwritten, so that a full disk stops the save while the file is as it was.
Result rewriteInPlace(const std::filesystem::path& temporary, const std::filesystem::path& target) {
    const KernelHandle in = openPatiently(temporary, GENERIC_READ, FILE_SHARE_READ);
    if (!in)
        return Result::failure(describe(storeWording().cannotWrite, target, GetLastError()));
    const KernelHandle out = openPatiently(target, GENERIC_WRITE, FILE_SHARE_READ);
    if (!out)
        return Result::failure(describe(storeWording().cannotWrite, target, GetLastError()));
    LARGE_INTEGER size{};
    LARGE_INTEGER oldSize{};
    if (!GetFileSizeEx(in.get(), &size) || !GetFileSizeEx(out.get(), &oldSize))
        return Result::failure(describe(storeWording().cannotWrite, target, GetLastError()));
    if (size.QuadPart > oldSize.QuadPart &&
        (!SetFilePointerEx(out.get(), size, nullptr, FILE_BEGIN) || !SetEndOfFile(out.get())))
        return Result::failure(describe(storeWording().cannotWrite, target, GetLastError()));
    if (!SetFilePointerEx(out.get(), LARGE_INTEGER{}, nullptr, FILE_BEGIN))
        return Result::failure(describe(storeWording().cannotWrite, target, GetLastError()));
    return copyOver(in.get(), out.get(), target);
}

// Failures name the slot file: the temporary is the program's own business, and a name the user
// never chose tells them nothing about which file was not saved.
Result writeTemporary(KernelHandle& file, const std::filesystem::path& name,
                      const ByteProducer& produce) {
    DWORD writeError = ERROR_SUCCESS;
    Result produced = produce([&](std::string_view bytes) {
        if (writeError == ERROR_SUCCESS && !writeAll(file.get(), bytes))
            writeError = GetLastError();
        return writeError == ERROR_SUCCESS;
    });
    if (writeError == ERROR_SUCCESS && produced && !FlushFileBuffers(file.get()))
        writeError = GetLastError();
    if (writeError != ERROR_SUCCESS || !produced) {
        CloseHandle(file.release());
        if (writeError == ERROR_SUCCESS)
            return produced;
        return Result::failure(describe(storeWording().cannotWrite, name, writeError));
    }
    if (!CloseHandle(file.release()))
        return Result::failure(describe(storeWording().cannotWrite, name, GetLastError()));
    return Result::success();
}

// Read when file is open; otherwise what stands in the way.
FileRead openForReading(const std::filesystem::path& path, KernelHandle& file) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        return {FileRead::Outcome::Failed, fillIn(storeWording().isFolder, {displayPath(path)})};
    }
    file = KernelHandle{CreateFileW(
        path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr)};
    if (!file) {
        const DWORD error = GetLastError();
        // Not a missing file: the slots it holds are where the link leads, out of reach now.
        if (error == ERROR_FILE_NOT_FOUND && danglingLink(path)) {
            return {FileRead::Outcome::Failed,
                    describe(storeWording().cannotFollowLink, path, error)};
        }
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
            return {FileRead::Outcome::Missing, {}};
        }
        return {FileRead::Outcome::Failed, describe(storeWording().cannotOpen, path, error),
                transientError(error)};
    }
    return {FileRead::Outcome::Read, {}};
}

}  // namespace

FileRead readFilePieces(const std::filesystem::path& path, FilePieces& pieces) {
    KernelHandle file;
    FileRead read = openForReading(path, file);
    if (read.outcome != FileRead::Outcome::Read)
        return read;
    if (LARGE_INTEGER size{}; GetFileSizeEx(file.get(), &size))
        pieces.expect(static_cast<std::uint64_t>(size.QuadPart));
    while (pieces.wantsMore()) {
        const std::span<char> room = pieces.room();
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(room.size(), 1u << 30));
        DWORD got = 0;
        if (!ReadFile(file.get(), room.data(), chunk, &got, nullptr)) {
            const DWORD error = GetLastError();
            return {FileRead::Outcome::Failed, describe(storeWording().cannotRead, path, error),
                    transientError(error)};
        }
        if (got == 0)
            return read;
        pieces.filled(got);
    }
    return read;
}

std::filesystem::path saveTarget(const std::filesystem::path& path) {
    return resolved(path).value_or(path);
}

Result replaceFile(const std::filesystem::path& path, const ByteProducer& produce,
                   const BeforeReplace& beforeReplace) {
    const std::optional<std::filesystem::path> followed = resolved(path);
    // Replacing the link itself would cut the file off from where the user keeps it.
    if (!followed) {
        return Result::failure(describe(storeWording().cannotFollowLink, path, GetLastError()));
    }
    const std::filesystem::path& target = *followed;
    const DWORD old = GetFileAttributesW(target.c_str());
    const bool hadFile = old != INVALID_FILE_ATTRIBUTES;
    // The rename would replace even a read-only file; writing in place would not.
    if (hadFile && (old & FILE_ATTRIBUTE_READONLY)) {
        return Result::failure(fillIn(storeWording().readOnly, {displayPath(target)}));
    }
    const DWORD kept = hadFile ? old & KEPT_ATTRIBUTES : 0;

    std::filesystem::path temporary;
    KernelHandle file =
        createTemporary(target, temporary, kept != 0 ? kept : FILE_ATTRIBUTE_NORMAL);
    if (!file) {
        const DWORD error = GetLastError();
        if (error == ERROR_PATH_NOT_FOUND) {
            if (std::optional<Result> gone = folderGoneFailure(target))
                return *std::move(gone);
        }
        return Result::failure(describe(storeWording().cannotWrite, target, error));
    }
    if (Result written = writeTemporary(file, target, produce); !written) {
        DeleteFileW(temporary.c_str());
        return written;
    }
    if (beforeReplace) {
        if (Result ready = beforeReplace(temporary); !ready) {
            DeleteFileW(temporary.c_str());
            return ready;
        }
    }
    if (hadFile) {
        if (namesOf(target).value_or(1) > 1) {
            Result written = rewriteInPlace(temporary, target);
            DeleteFileW(temporary.c_str());
            return written;
        }
    }
    if (!renameOver(temporary, target)) {
        const DWORD error = GetLastError();
        DeleteFileW(temporary.c_str());
        return Result::failure(describe(storeWording().cannotReplace, target, error));
    }
    return Result::success();
}

// No access asked: a file that another program holds still tells.
std::optional<std::uint64_t> namesOf(const std::filesystem::path& path) {
    const KernelHandle file{
        CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr)};
    BY_HANDLE_FILE_INFORMATION info{};
    if (!file || !GetFileInformationByHandle(file.get(), &info))
        return std::nullopt;
    return info.nNumberOfLinks;
}

ProcessId currentProcessId() {
    return GetCurrentProcessId();
}

namespace {

// FILETIME counts 100 ns from 1601; the system clock counts from 1970.
std::chrono::system_clock::time_point timeOf(const FILETIME& time) {
    constexpr std::uint64_t FROM_1601_TO_1970 = 116444736000000000ULL;
    const std::uint64_t ticks =
        (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    const std::chrono::duration<std::int64_t, std::ratio<1, 10000000>> since1970{
        static_cast<std::int64_t>(ticks - FROM_1601_TO_1970)};
    return std::chrono::system_clock::time_point{
        std::chrono::duration_cast<std::chrono::system_clock::duration>(since1970)};
}

// Compared without regard to case, as the file system names them.
bool sameName(const std::wstring& one, const std::wstring& other) {
    return CompareStringOrdinal(one.c_str(), static_cast<int>(one.size()), other.c_str(),
                                static_cast<int>(other.size()), TRUE) == CSTR_EQUAL;
}

// Where the file open on the handle truly is, in the folder it is listed in: not so for a link of
// the host system under Wine, which opens as the file it leads to.
bool isListedAs(HANDLE file, const std::filesystem::path& candidate) {
    const std::optional<std::filesystem::path> actual = win32::finalPathOf(file);
    const std::optional<std::filesystem::path> folder = win32::finalPathName(folderOf(candidate));
    return actual && folder &&
           sameName(actual->native(), (*folder / candidate.filename()).native());
}

Result cannotRemove(const std::filesystem::path& candidate, DWORD error) {
    return cannotRemoveLeftover(candidate, windowsReason(error));
}

}  // namespace

// A process that cannot be opened for want of rights runs, as another user.
std::optional<RunningProcess> runningProcess(ProcessId process) {
    const KernelHandle handle{OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE,
                                          static_cast<DWORD>(process))};
    if (!handle) {
        if (GetLastError() == ERROR_ACCESS_DENIED)
            return RunningProcess{};
        return std::nullopt;
    }
    if (WaitForSingleObject(handle.get(), 0) != WAIT_TIMEOUT)
        return std::nullopt;
    FILETIME created{};
    FILETIME exited{};
    FILETIME kernel{};
    FILETIME user{};
    if (!GetProcessTimes(handle.get(), &created, &exited, &kernel, &user))
        return RunningProcess{};
    return RunningProcess{timeOf(created)};
}

// Opened sharing nothing, so that a file another program has open (a save still writing it) is
// refused here, and not followed when it is a reparse point. The checks and the removal are made
// on that one handle.
Result removeLeftover(const std::filesystem::path& candidate, ProcessId writer) {
    const DWORD attributes = GetFileAttributesW(candidate.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES ||
        (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0)
        return Result::success();
    const KernelHandle file{CreateFileW(candidate.c_str(), DELETE | FILE_READ_ATTRIBUTES, 0,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT,
                                        nullptr)};
    if (!file) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || runningProcess(writer))
            return Result::success();
        return cannotRemove(candidate, error);
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(file.get(), &info))
        return cannotRemove(candidate, GetLastError());
    const bool plain =
        (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
    if (!plain || info.nNumberOfLinks != 1 || !isListedAs(file.get(), candidate))
        return Result::success();
    if (mayStillBeWriting(runningProcess(writer), timeOf(info.ftLastWriteTime)))
        return Result::success();
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    if (!SetFileInformationByHandle(file.get(), FileDispositionInfo, &disposition,
                                    sizeof disposition))
        return cannotRemove(candidate, GetLastError());
    return Result::success();
}

}  // namespace harumo

namespace harumo::win32 {

std::optional<std::filesystem::path> finalPathName(const std::filesystem::path& path) {
    // No access asked: only the name is wanted, which even a file held by another program gives.
    // Folders open only with backup semantics.
    const KernelHandle file{
        CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr)};
    if (!file)
        return std::nullopt;
    return finalPathOf(file.get());
}

std::optional<std::filesystem::path> finalPathOf(HANDLE file) {
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetFinalPathNameByHandleW(file, name.data(), static_cast<DWORD>(name.size()),
                                      FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0)
            return std::nullopt;
        if (length < name.size()) {
            name.resize(length);
            return std::filesystem::path{name};
        }
        name.resize(length);  // the size it needs, with its NUL
    }
}

}  // namespace harumo::win32

#endif  // _WIN32
