#include <windows.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <utility>

#include "store/file_io.h"

namespace harumo {

namespace {

std::string utf8Of(std::wstring_view wide) {
    if (wide.empty())
        return {};
    const int size = static_cast<int>(wide.size());
    const int needed =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(needed > 0 ? needed : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, out.data(), needed, nullptr, nullptr);
    return out;
}

std::string describe(std::string_view what, const std::filesystem::path& path, DWORD error) {
    wchar_t* message = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
    std::wstring_view text{message ? message : L"", length};
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ')) {
        text.remove_suffix(1);
    }
    std::string reason = std::string{what} + " " + utf8Of(path.native()) + ": " + utf8Of(text) +
                         " (error " + std::to_string(error) + ")";
    if (message)
        LocalFree(message);
    return reason;
}

class Handle {
public:
    explicit Handle(HANDLE h) : h_{h} {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() {
        if (valid())
            CloseHandle(h_);
    }
    bool valid() const { return h_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return h_; }
    HANDLE release() { return std::exchange(h_, INVALID_HANDLE_VALUE); }

private:
    HANDLE h_;
};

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

Handle createTemporary(const std::filesystem::path& target, std::filesystem::path& name) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = target;
        name +=
            L".tmp-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(counter++);
        HANDLE h = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS)
            return Handle{h};
    }
    SetLastError(ERROR_FILE_EXISTS);
    return Handle{INVALID_HANDLE_VALUE};
}

}  // namespace

FileRead readWholeFile(const std::filesystem::path& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        return {FileRead::Outcome::Failed, {}, utf8Of(path.native()) + " is a folder, not a file"};
    }
    Handle file{CreateFileW(path.c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)};
    if (!file.valid()) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
            return {FileRead::Outcome::Missing, {}, {}};
        }
        return {FileRead::Outcome::Failed, {}, describe("cannot open", path, error)};
    }
    FileRead read{FileRead::Outcome::Read, {}, {}};
    if (!readAll(file.get(), read.bytes)) {
        return {FileRead::Outcome::Failed, {}, describe("cannot read", path, GetLastError())};
    }
    return read;
}

// MOVEFILE_WRITE_THROUGH returns only once the rename is on the disk.
Result replaceFile(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::path temporary;
    Handle file = createTemporary(path, temporary);
    if (!file.valid())
        return Result::failure(describe("cannot create", temporary, GetLastError()));
    if (!writeAll(file.get(), bytes) || !FlushFileBuffers(file.get())) {
        const DWORD error = GetLastError();
        CloseHandle(file.release());
        DeleteFileW(temporary.c_str());
        return Result::failure(describe("cannot write", temporary, error));
    }
    CloseHandle(file.release());
    if (!MoveFileExW(temporary.c_str(), path.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = GetLastError();
        DeleteFileW(temporary.c_str());
        return Result::failure(describe("cannot replace", path, error));
    }
    return Result::success();
}

}  // namespace harumo
