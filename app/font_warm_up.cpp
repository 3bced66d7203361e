#include "app/font_warm_up.h"

#include <fontconfig/fontconfig.h>

namespace harumo {

// FcInit sets up the one configuration that every later caller shares; it is safe to call from
// any thread, and a caller that comes while it runs waits for the same configuration.
FontWarmUp::FontWarmUp() : thread_{[] { static_cast<void>(FcInit()); }} {
}

FontWarmUp::~FontWarmUp() {
    wait();
}

void FontWarmUp::wait() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

}  // namespace harumo
