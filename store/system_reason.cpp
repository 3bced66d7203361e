#include "store/system_reason.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

#include "store/store_wording.h"

#ifdef _WIN32
#include <windows.h>

#include "store/win32_text.h"
#endif

namespace harumo {

namespace {

struct Known {
    long code;
    std::string StoreWording::*phrase;
};

// The errors a save or a read of the slot file meets in practice.
constexpr Known POSIX_ERRORS[] = {
    {ENOENT, &StoreWording::errorNoSuchFile},  {ENOTDIR, &StoreWording::errorNotAFolder},
    {EISDIR, &StoreWording::errorIsFolder},    {EACCES, &StoreWording::errorAccessDenied},
    {EPERM, &StoreWording::errorAccessDenied}, {ENOSPC, &StoreWording::errorDiskFull},
#ifdef EDQUOT
    {EDQUOT, &StoreWording::errorDiskFull},
#endif
    {EROFS, &StoreWording::errorReadOnlyDisk}, {ENAMETOOLONG, &StoreWording::errorNameTooLong},
    {EBUSY, &StoreWording::errorInUse},
#ifdef ETXTBSY
    {ETXTBSY, &StoreWording::errorInUse},
#endif
};

template <std::size_t N>
std::optional<std::string> phraseFor(const Known (&table)[N], long code) {
    for (const Known& known : table) {
        if (known.code == code)
            return storeWording().*known.phrase;
    }
    return std::nullopt;
}

#ifdef _WIN32
constexpr Known WINDOWS_ERRORS[] = {
    {ERROR_FILE_NOT_FOUND, &StoreWording::errorNoSuchFile},
    {ERROR_PATH_NOT_FOUND, &StoreWording::errorNoSuchFile},
    {ERROR_DIRECTORY, &StoreWording::errorNotAFolder},
    {ERROR_ACCESS_DENIED, &StoreWording::errorAccessDenied},
    {ERROR_DISK_FULL, &StoreWording::errorDiskFull},
    {ERROR_HANDLE_DISK_FULL, &StoreWording::errorDiskFull},
    {ERROR_WRITE_PROTECT, &StoreWording::errorReadOnlyDisk},
    {ERROR_FILENAME_EXCED_RANGE, &StoreWording::errorNameTooLong},
    {ERROR_SHARING_VIOLATION, &StoreWording::errorInUse},
    {ERROR_LOCK_VIOLATION, &StoreWording::errorInUse},
};
#endif

}  // namespace

std::string systemReason(int posixError) {
    return phraseFor(POSIX_ERRORS, posixError).value_or(std::strerror(posixError));
}

std::string systemReason(const std::error_code& error) {
#ifdef _WIN32
    // There the system's own category holds the codes of the Windows API.
    const bool windowsCode = error.category() == std::system_category();
#else
    const bool windowsCode = false;
#endif
    std::optional<std::string> phrase;
    if (windowsCode) {
#ifdef _WIN32
        phrase = phraseFor(WINDOWS_ERRORS, error.value());
#endif
    } else if (error.category() == std::generic_category() ||
               error.category() == std::system_category()) {
        phrase = phraseFor(POSIX_ERRORS, error.value());
    }
    return phrase ? *std::move(phrase) : error.message();
}

#ifdef _WIN32
std::string windowsReason(unsigned long error) {
    if (std::optional<std::string> phrase = phraseFor(WINDOWS_ERRORS, static_cast<long>(error)))
        return *std::move(phrase);
    return win32::systemErrorText(error);
}
#endif

}  // namespace harumo
