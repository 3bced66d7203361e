#include <windows.h>

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "store/display_path.h"
#include "store/file_io.h"
#include "store/file_io_win32.h"
#include "store/fill_in.h"
#include "store/store_wording.h"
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
    return fillIn(phrase, {displayPath(path), win32::systemErrorText(error)});
}

using win32::KernelHandle;

bool transientError(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}

bool readAll(HANDLE file, std::string& bytes) {
    char buffer[65536];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file, buffer, sizeof buffer, &got, nullptr))
            return false;
        if (got == 0)
            return true;
        bytes.append(buffer, got);
    }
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

// The file a save replaces, through every link on the way; nothing for a link that cannot be
// followed (its target is not there). The name is asked of every file, not only of those that
// say they are links: under Wine a link of the host system looks like a plain file.
std::optional<std::filesystem::path> resolved(const std::filesystem::path& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return path;  // nothing there yet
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
        return {
            FileRead::Outcome::Failed, {}, fillIn(storeWording().isFolder, {displayPath(path)})};
    }
    file = KernelHandle{CreateFileW(
        path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr)};
    if (!file) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
            return {FileRead::Outcome::Missing, {}, {}};
        }
        return {FileRead::Outcome::Failed,
                {},
                describe(storeWording().cannotOpen, path, error),
                transientError(error)};
    }
    return {FileRead::Outcome::Read, {}, {}};
}

}  // namespace

FileRead readWholeFile(const std::filesystem::path& path) {
    KernelHandle file;
    FileRead read = openForReading(path, file);
    if (read.outcome != FileRead::Outcome::Read)
        return read;
    if (!readAll(file.get(), read.bytes)) {
        const DWORD error = GetLastError();
        return {FileRead::Outcome::Failed,
                {},
                describe(storeWording().cannotRead, path, error),
                transientError(error)};
    }
    return read;
}

FileRead readFilePieces(const std::filesystem::path& path, FilePieces& pieces) {
    KernelHandle file;
    FileRead read = openForReading(path, file);
    if (read.outcome != FileRead::Outcome::Read)
        return read;
    for (;;) {
        const std::span<char> room = pieces.room();
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(room.size(), 1u << 30));
        DWORD got = 0;
        if (!ReadFile(file.get(), room.data(), chunk, &got, nullptr)) {
            const DWORD error = GetLastError();
            return {FileRead::Outcome::Failed,
                    {},
                    describe(storeWording().cannotRead, path, error),
                    transientError(error)};
        }
        if (got == 0)
            return read;
        pieces.filled(got);
    }
}

std::filesystem::path saveTarget(const std::filesystem::path& path) {
    return resolved(path).value_or(path);
}

Result replaceFile(const std::filesystem::path& path, const ByteProducer& produce) {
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
        return Result::failure(describe(storeWording().cannotCreate, temporary, error));
    }
    if (Result written = writeTemporary(file, temporary, produce); !written) {
        DeleteFileW(temporary.c_str());
        return written;
    }
    if (!renameOver(temporary, target)) {
        const DWORD error = GetLastError();
        DeleteFileW(temporary.c_str());
        return Result::failure(describe(storeWording().cannotReplace, target, error));
    }
    return Result::success();
}

ProcessId currentProcessId() {
    return GetCurrentProcessId();
}

// A process that cannot be opened for want of rights runs, as another user.
bool processRunning(ProcessId process) {
    const KernelHandle handle{OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(process))};
    if (!handle)
        return GetLastError() == ERROR_ACCESS_DENIED;
    return WaitForSingleObject(handle.get(), 0) == WAIT_TIMEOUT;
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
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetFinalPathNameByHandleW(file.get(), name.data(), static_cast<DWORD>(name.size()),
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
