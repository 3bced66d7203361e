#pragma once

#include <cstddef>

namespace harumo {

// The most text the Windows codec hands to the code page's converter at once, either way: a slot
// of many megabytes is converted in runs of this size, cut between two characters.
inline constexpr std::size_t CODE_PAGE_RUN_BYTES = std::size_t{64} << 10;
// The most code page bytes a write keeps from its check of a value, so that it need not convert
// them again: a value whose bytes are more is converted again from there on. Small beside a slot
// of many megabytes, so that a save needs little more memory than the board.
inline constexpr std::size_t CODE_PAGE_KEPT_BYTES = std::size_t{4} << 20;

}  // namespace harumo
