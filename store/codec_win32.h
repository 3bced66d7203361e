#pragma once

#include <cstddef>

namespace harumo {

// The most text the Windows codec hands to the code page's converter at once, either way: a slot
// of many megabytes is converted in runs of this size, cut between two characters.
inline constexpr std::size_t CODE_PAGE_RUN_BYTES = std::size_t{64} << 10;

}  // namespace harumo
