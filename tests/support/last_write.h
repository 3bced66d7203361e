#pragma once

#include <chrono>
#include <filesystem>

#ifdef _WIN32
#include <windows.h>
#endif

namespace harumo::testing {

// A file's time of last write, taken and put back exactly: another program's write that leaves a
// file as it found it but for its bytes. The standard library's clock on Windows keeps only
// seconds of it.
class LastWrite {
public:
    explicit LastWrite(const std::filesystem::path& file);
    void putBack(const std::filesystem::path& file, std::chrono::seconds later = {}) const;

private:
#ifdef _WIN32
    FILETIME time_{};
#else
    std::filesystem::file_time_type time_;
#endif
};

#ifdef _WIN32
inline HANDLE openForTimes(const std::filesystem::path& file, DWORD access) {
    return CreateFileW(file.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, OPEN_EXISTING, 0, nullptr);
}

inline LastWrite::LastWrite(const std::filesystem::path& file) {
    const HANDLE handle = openForTimes(file, FILE_READ_ATTRIBUTES);
    GetFileTime(handle, nullptr, nullptr, &time_);
    CloseHandle(handle);
}

inline void LastWrite::putBack(const std::filesystem::path& file,
                               std::chrono::seconds later) const {
    ULARGE_INTEGER ticks{};
    ticks.LowPart = time_.dwLowDateTime;
    ticks.HighPart = time_.dwHighDateTime;
    ticks.QuadPart += static_cast<ULONGLONG>(later.count()) * 10'000'000;
    const FILETIME time{ticks.LowPart, ticks.HighPart};
    const HANDLE handle = openForTimes(file, FILE_WRITE_ATTRIBUTES);
    SetFileTime(handle, nullptr, nullptr, &time);
    CloseHandle(handle);
}
#else
inline LastWrite::LastWrite(const std::filesystem::path& file)
    : time_{std::filesystem::last_write_time(file)} {
}

inline void LastWrite::putBack(const std::filesystem::path& file,
                               std::chrono::seconds later) const {
    std::filesystem::last_write_time(file, time_ + later);
}
#endif

}  // namespace harumo::testing
