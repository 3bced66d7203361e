#include "window/type_ahead.h"

#include <algorithm>

#include "store/utf8.h"

namespace harumo {

namespace {

bool between(char32_t c, char32_t first, char32_t last) {
    return c >= first && c <= last;
}

// Latin Extended-A pairs each capital with the small letter after it, from one letter on.
char32_t foldLatinExtendedA(char32_t c) {
    if (c == 0x130) {
        return U'i';  // dotted capital I
    }
    if (c == 0x17F) {
        return U's';  // long s
    }
    if (c == 0x178) {
        return 0xFF;  // Y with diaeresis, whose small letter is in Latin-1
    }
    const bool evenCapitals = between(c, 0x100, 0x137) || between(c, 0x14A, 0x177);
    const bool oddCapitals = between(c, 0x139, 0x148) || between(c, 0x179, 0x17E);
    if ((evenCapitals && c % 2 == 0) || (oddCapitals && c % 2 == 1)) {
        return c + 1;
    }
    return c;
}

bool allSame(std::u32string_view text) {
    return std::all_of(text.begin(), text.end(), [&](char32_t c) { return c == text.front(); });
}

std::optional<SlotIndex> firstHolding(const SlotBoard& board, std::u32string_view sought,
                                      SlotIndex from) {
    for (int step = 0; step < SLOT_COUNT; ++step) {
        const SlotIndex row = (from + step) % SLOT_COUNT;
        if (textHolds(board.text(row), sought)) {
            return row;
        }
    }
    return std::nullopt;
}

}  // namespace

char32_t foldCase(char32_t c) {
    if (between(c, U'A', U'Z') || (between(c, 0xC0, 0xDE) && c != 0xD7) ||
        (between(c, 0x391, 0x3AB) && c != 0x3A2) || between(c, 0x410, 0x42F) ||
        between(c, 0xFF21, 0xFF3A)) {
        return c + 0x20;
    }
    if (between(c, 0x400, 0x40F)) {
        return c + 0x50;  // Cyrillic capitals with marks
    }
    if (c == 0x3C2) {
        return 0x3C3;  // final sigma
    }
    if (between(c, 0x100, 0x17F)) {
        return foldLatinExtendedA(c);
    }
    return c;
}

// The text is folded as it is read, keeping only the last few characters: a slot can be megabytes
// long, and the search runs at each key.
bool textHolds(std::string_view text, std::u32string_view sought) {
    if (sought.empty()) {
        return true;
    }
    std::u32string last(sought.size(), U'\0');  // a ring of the last characters read
    std::size_t next = 0;
    std::size_t read = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const CodePoint point = codePointAt(text, pos);
        pos += point.length;
        last[next] = foldCase(point.value);
        next = (next + 1) % last.size();
        if (++read < sought.size()) {
            continue;
        }
        bool same = true;
        for (std::size_t i = 0; i < sought.size() && same; ++i) {
            same = last[(next + i) % last.size()] == sought[i];
        }
        if (same) {
            return true;
        }
    }
    return false;
}

std::optional<SlotIndex> TypeAhead::onCharacter(char32_t typed, Clock::time_point at,
                                                const SlotBoard& board, SlotIndex focused) {
    if (sought_.empty() || at - last_ > TYPE_AHEAD_PAUSE) {
        sought_.clear();
    }
    last_ = at;
    sought_.push_back(foldCase(typed));
    const SlotIndex next = (focused + 1) % SLOT_COUNT;
    if (sought_.size() == 1) {
        return firstHolding(board, sought_, next);
    }
    if (std::optional<SlotIndex> row = firstHolding(board, sought_, focused)) {
        return row;
    }
    if (allSame(sought_)) {
        return firstHolding(board, std::u32string_view{sought_}.substr(0, 1), next);
    }
    return std::nullopt;
}

}  // namespace harumo
