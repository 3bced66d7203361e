#include "app/font_warm_up.h"

#include <fontconfig/fontconfig.h>

#include <QFontDatabase>
#include <QStringList>

namespace harumo {

FontWarmUp::FontWarmUp() : thread_{[this] { run(); }} {
}

FontWarmUp::~FontWarmUp() {
    {
        const std::lock_guard lock{mutex_};
        if (next_ == Next::Waiting) {
            next_ = Next::End;
        }
    }
    told_.notify_one();
    wait();
}

void FontWarmUp::applicationReady() {
    {
        const std::lock_guard lock{mutex_};
        next_ = Next::ListFonts;
    }
    told_.notify_one();
}

void FontWarmUp::wait() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

void FontWarmUp::run() {
    // FcInit sets up the one configuration that every later caller shares; a caller that comes
    // while it runs waits for the same configuration.
    static_cast<void>(FcInit());
    std::unique_lock lock{mutex_};
    told_.wait(lock, [this] { return next_ != Next::Waiting; });
    if (next_ != Next::ListFonts) {
        return;
    }
    lock.unlock();
    // Qt's font database may be used from any thread once the application exists, and all of
    // them share it: the window's first text, which would list the fonts, finds them listed.
    // The faces are loaded by the thread that draws, as each thread keeps its own.
    static_cast<void>(QFontDatabase::families());
}

}  // namespace harumo
