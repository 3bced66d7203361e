#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "store/slot_board.h"

namespace harumo {

// Keys typed within this long of each other make one search.
inline constexpr std::chrono::milliseconds TYPE_AHEAD_PAUSE{1000};

// The letter of a character that case does not tell apart: small for capital, in the Latin,
// Greek and Cyrillic alphabets and the full-width Latin letters. Any other character is itself.
char32_t foldCase(char32_t character);

// Whether the UTF-8 text holds the characters, case folded; sought holds folded characters.
bool textHolds(std::string_view text, std::u32string_view sought);

// A list's type-ahead over the rows: typed characters move the focus to the next row whose text
// holds them. A new search starts at the row after the focused one; a character added to the
// search looks again from the focused row, which stays while it still matches; the same
// character typed again and again goes through the rows that hold it.
class TypeAhead {
public:
    using Clock = std::chrono::steady_clock;

    // The row to focus; nothing when no row holds what was typed, and the focus stays.
    std::optional<SlotIndex> onCharacter(char32_t typed, Clock::time_point at,
                                         const SlotBoard& board, SlotIndex focused);
    void reset() { sought_.clear(); }

private:
    std::u32string sought_;
    Clock::time_point last_{};
};

}  // namespace harumo
