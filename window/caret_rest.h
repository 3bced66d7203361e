#pragma once

#include <chrono>

namespace harumo {

// A blinking text cursor wakes the program twice a second for as long as the scratch box has the
// focus, even when nobody types. After this long without input it stops blinking and rests, and
// comes back at the next key or click, as desktop text fields commonly do.
inline constexpr std::chrono::milliseconds CARET_REST_AFTER{5000};

}  // namespace harumo
