#pragma once

#include <new>
#include <stdexcept>
#include <string>

#include "store/result.h"

namespace harumo {

// What a file too big for memory raises, caught where it would otherwise leave the event loop.
template <typename Work>
Result orOutOfMemory(Work work, const std::string& reason) {
    try {
        return work();
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    return Result::failure(reason);
}

}  // namespace harumo
