#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace harumo {

using SlotIndex = int;  // 0 .. SLOT_COUNT - 1, top row first
inline constexpr SlotIndex SLOT_COUNT = 20;
inline constexpr std::size_t LABEL_CHARS = 15;  // UTF-16 code units

// Colours are Windows COLORREF values, 0x00BBGGRR: 0x0000FF is red.
using Colorref = std::uint32_t;
inline constexpr Colorref COLOR_NORMAL = 0xE0E0E0;  // light grey
inline constexpr Colorref COLOR_RED = 0x0000FF;
inline constexpr Colorref COLOR_GREEN = 0x80FF80;  // light green, also the window background
inline constexpr Colorref COLOR_WHITE = 0xFFFFFF;  // row background

struct Rgb {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
    bool operator==(const Rgb&) const = default;
};

constexpr Rgb rgbOf(Colorref c) {
    return Rgb{static_cast<std::uint8_t>(c & 0xFFu), static_cast<std::uint8_t>((c >> 8) & 0xFFu),
               static_cast<std::uint8_t>((c >> 16) & 0xFFu)};
}

enum class LockState { Unlocked, LockedRed, LockedGreen };

LockState stateFromFlag(std::string_view flag);  // "R", "G"; anything else is Unlocked
std::string_view flagOf(LockState state);        // "C", "R" or "G"
Colorref colorOf(LockState state);
bool pasteAllowed(LockState state);

// The copy button's caption: line breaks shown as " ... ", cut to LABEL_CHARS UTF-16 code units
// without splitting a character. Text is UTF-8.
std::string slotLabel(std::string_view text);

struct Slot {
    std::string text;  // UTF-8, exactly as it arrived
    LockState lock = LockState::Unlocked;
};

// A copy of the board shares the slots' texts instead of copying their bytes, so a snapshot for a
// save in the background, or a text handed to the clipboard, costs a few pointers. A text is never
// changed in place: setText replaces it, and every holder of the old one keeps what it saw.
class SlotBoard {
public:
    using SharedText = std::shared_ptr<const std::string>;

    SlotBoard();  // every slot empty and Unlocked

    LockState cycleLock(SlotIndex n);  // Unlocked -> LockedRed -> LockedGreen -> Unlocked
    bool pasteAllowed(SlotIndex n) const;

    const std::string& text(SlotIndex n) const;
    void setText(SlotIndex n, std::string text);
    SharedText sharedText(SlotIndex n) const;      // never null
    void shareText(SlotIndex n, SharedText text);  // another board's text, without a copy
    LockState lockState(SlotIndex n) const;
    void setLockState(SlotIndex n, LockState state);

    void clear();  // every slot empty and Unlocked

    bool operator==(const SlotBoard&) const;

private:
    struct Held {
        SharedText text;
        LockState lock = LockState::Unlocked;
    };
    std::array<Held, SLOT_COUNT> slots_;
};

}  // namespace harumo
