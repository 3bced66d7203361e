#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/board_history.h"
#include "store/slot_board.h"
#include "window/slot_preview.h"

namespace harumo {

// The items of a row's menu, in the order it shows them.
enum class RowMenuItem {
    Edit,
    Clear,
    Undo,
    Redo,
    BringBack,  // one of the earlier texts: RowMenuChoice::earlier says which
    MoveUp,
    MoveDown,
    Unlock,
    LockRed,
    LockGreen,
    Forget,
};

// The keys that do an item's work on the focused row, as the menu shows them beside its words
// ("Ctrl+Z"); empty for an item that has none.
std::string_view menuKeysOf(RowMenuItem item);

struct RowMenuChoice {
    RowMenuItem item;
    std::size_t earlier = 0;  // for BringBack: 0 is the newest
    bool operator==(const RowMenuChoice&) const = default;
};

// What Undo or Redo would take back or make again, for the toolkit to name in the user's words.
struct StepName {
    ChangeKind kind;
    SlotIndex slot;
    bool operator==(const StepName&) const = default;
};

inline constexpr std::size_t EARLIER_CAPTION_CHARS = 40;  // UTF-16 code units, the "…" included

struct EarlierEntry {
    std::string caption;  // the first line, cut with "…" when anything is left out
    std::string preview;  // its tooltip: the text's first lines, as a slot's preview shows them
};

// A row's menu as it is to be shown: which items are there and which of them can be chosen.
struct RowMenu {
    SlotIndex row = 0;
    bool canEdit = false;          // Edit, and choosing an earlier text: not for a locked slot
    bool canClear = false;         // not for a locked slot, nor an empty one
    std::optional<StepName> undo;  // none: Undo is shown unavailable
    std::optional<StepName> redo;
    std::vector<EarlierEntry> earlier;  // newest first
    bool canMoveUp = false;
    bool canMoveDown = false;
    LockState lock = LockState::Unlocked;  // the one marked
    bool canForget = false;                // the slot has earlier texts
};

RowMenu rowMenuOf(const SlotBoard& board, const BoardHistory& history, SlotIndex n,
                  const PreviewPhrases& phrases);

// An earlier text's item: its first line, tabs as spaces, cut to EARLIER_CAPTION_CHARS with "…";
// the "…" also follows a whole first line when more lines follow.
std::string earlierCaption(std::string_view text);

}  // namespace harumo
