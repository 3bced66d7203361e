// Loaded into the program under test with LD_PRELOAD: every flush of a regular file to disk takes
// HARUMO_TEST_SLOW_SAVE_SECONDS longer, as the save of a very large board does, so that a test can
// act while a save is under way.
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace {

using Flush = int (*)(int);

void delayRegularFile(int fd) {
    struct stat status {};
    const char* seconds = std::getenv("HARUMO_TEST_SLOW_SAVE_SECONDS");
    if (seconds != nullptr && ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        ::sleep(static_cast<unsigned>(std::strtoul(seconds, nullptr, 10)));
    }
}

}  // namespace

extern "C" int fsync(int fd) {
    static const auto real = reinterpret_cast<Flush>(::dlsym(RTLD_NEXT, "fsync"));
    delayRegularFile(fd);
    return real(fd);
}

extern "C" int fdatasync(int fd) {
    static const auto real = reinterpret_cast<Flush>(::dlsym(RTLD_NEXT, "fdatasync"));
    delayRegularFile(fd);
    return real(fd);
}
