#pragma once

#include <optional>

#include "store/slot_board.h"

namespace harumo {

// The controls that the keyboard can reach, in the window's own terms.
enum class FocusKind { Command2, ComC, Command1, ComP, Text2 };

struct FocusTarget {
    FocusKind kind;
    SlotIndex row;  // 0 for the thin button and the scratch box
    bool operator==(const FocusTarget&) const = default;
};

// Where the focus goes when the window takes the keyboard focus and no control has it yet.
inline constexpr FocusTarget FIRST_FOCUS{FocusKind::Command1, 0};

enum class WalkKey { Up, Down, Left, Right, Tab, BackTab };

// Where a key moves the focus from a control; the same control when the move leads nowhere.
//  - Up and Down go to the same kind of button in the row above or below and stop at the first and
//    last rows; from the thin button they go nowhere.
//  - Left and Right go to the neighbouring button of the row (lock, copy, P) and stop at the ends
//    of the row.
//  - Tab goes through the thin button, each row's lock, copy and P, then the scratch box, and
//    round again; BackTab the other way.
// A locked row's P is disabled and never takes the focus: a move that would land on it goes on
// past it in the same direction (Up and Down to the nearest unlocked row's P, or nowhere).
// The scratch box keeps its own arrow keys: from it only Tab and BackTab lead anywhere.
FocusTarget nextFocus(const SlotBoard& board, FocusTarget from, WalkKey key);

// A control that cannot hold the focus any more after its row was repainted (a P whose row was
// just locked) hands it to its row's copy button.
FocusTarget focusAfterRepaint(const SlotBoard& board, FocusTarget focused);

// Where the focus goes when the slot of row from moves to row to: the same button of row to, when
// the focus was on a button of row from; nowhere new otherwise.
std::optional<FocusTarget> focusAfterMove(const SlotBoard& board,
                                          std::optional<FocusTarget> focused, SlotIndex from,
                                          SlotIndex to);

}  // namespace harumo
