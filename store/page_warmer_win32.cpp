#include "store/page_warmer.h"

namespace harumo {

// Windows clears a committed page when it is first written, and has no call that does it ahead
// for memory of the heap: the writing does it.
bool makePagesReady(char* /*begin*/, std::size_t /*bytes*/) {
    return false;
}

}  // namespace harumo
