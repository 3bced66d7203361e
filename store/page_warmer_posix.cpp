#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "store/page_warmer.h"

namespace harumo {

// Whole pages inside the range only: the pages at its ends may hold another owner's bytes.
bool makePagesReady(char* begin, std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
    if (bytes == 0)
        return true;
    static const auto pageBytes = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto from =
        (reinterpret_cast<std::uintptr_t>(begin) + pageBytes - 1) / pageBytes * pageBytes;
    const auto to = (reinterpret_cast<std::uintptr_t>(begin) + bytes) / pageBytes * pageBytes;
    if (to <= from)
        return true;
    return ::madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE) == 0 ||
           errno != EINVAL;
#else
    static_cast<void>(begin);
    static_cast<void>(bytes);
    return false;
#endif
}

}  // namespace harumo
