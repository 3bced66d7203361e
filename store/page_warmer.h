#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>

namespace harumo {

// Has the fresh pages of a buffer that is being written made ready on a thread of its own, a
// little ahead of the writing: the system's clearing of new memory, which costs about as much as
// the writing itself, then runs beside it on another core. Only pages that the writing is about to
// reach are touched, so that a text that ends sooner than its room leaves little more memory in
// use. Where the system cannot make pages ready ahead, or starts no thread, nothing happens.
class PageWarmer {
public:
    PageWarmer();
    ~PageWarmer();
    PageWarmer(const PageWarmer&) = delete;
    PageWarmer& operator=(const PageWarmer&) = delete;

    // The writing has reached at, in a buffer whose room ends at end.
    void reached(char* writing, char* roomEnd);

private:
    void warm();

    std::mutex mutex_;
    std::condition_variable wanted_;
    // Addresses, as numbers: those of two buffers are compared.
    std::uintptr_t at_ = 0;
    std::uintptr_t end_ = 0;
    std::uintptr_t ready_ = 0;  // pages before it are ready, from at_ on
    bool stopping_ = false;
    std::thread thread_;
};

// Makes the pages of [begin, begin + bytes) present and writable, leaving what they hold as it is:
// false where the system cannot.
bool makePagesReady(char* begin, std::size_t bytes);

}  // namespace harumo
