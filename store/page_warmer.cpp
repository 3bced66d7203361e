#include "store/page_warmer.h"

#include <algorithm>
#include <system_error>

namespace harumo {

namespace {

// How far ahead of the writing pages are made ready, and how many at a time.
constexpr std::size_t LEAD_BYTES = std::size_t{1} << 19;
constexpr std::size_t STEP_BYTES = std::size_t{1} << 17;

}  // namespace

PageWarmer::PageWarmer() {
    if (!makePagesReady(nullptr, 0))
        return;
    try {
        thread_ = std::thread{[this] { warm(); }};
    } catch (const std::system_error&) {
        // the writing makes its pages itself
    }
}

PageWarmer::~PageWarmer() {
    {
        const std::lock_guard lock{mutex_};
        stopping_ = true;
    }
    wanted_.notify_one();
    if (thread_.joinable())
        thread_.join();
}

void PageWarmer::reached(char* writing, char* roomEnd) {
    if (!thread_.joinable())
        return;
    const auto at = reinterpret_cast<std::uintptr_t>(writing);
    const auto end = reinterpret_cast<std::uintptr_t>(roomEnd);
    bool wake = false;
    {
        const std::lock_guard lock{mutex_};
        if (end != end_ || ready_ < at) {
            ready_ = at;  // another buffer, or the writing went past what was made ready
        }
        at_ = at;
        end_ = end;
        wake = ready_ < std::min(end, at + LEAD_BYTES);
    }
    if (wake)
        wanted_.notify_one();
}

void PageWarmer::warm() {
    std::unique_lock lock{mutex_};
    for (;;) {
        wanted_.wait(lock, [&] {
            return stopping_ || (ready_ != 0 && ready_ < std::min(end_, at_ + LEAD_BYTES));
        });
        if (stopping_)
            return;
        const std::uintptr_t from = ready_;
        const std::uintptr_t to = std::min({end_, at_ + LEAD_BYTES, from + STEP_BYTES});
        lock.unlock();
        static_cast<void>(makePagesReady(reinterpret_cast<char*>(from), to - from));
        lock.lock();
        if (ready_ == from)
            ready_ = to;
    }
}

}  // namespace harumo
