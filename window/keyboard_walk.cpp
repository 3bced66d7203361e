#include "window/keyboard_walk.h"

#include <array>

namespace harumo {

namespace {

constexpr std::array<FocusKind, 3> ROW_KINDS{FocusKind::ComC, FocusKind::Command1, FocusKind::ComP};
// Every row's three buttons, between the thin button and the scratch box.
constexpr int TAB_STOPS = 1 + 3 * SLOT_COUNT + 1;

bool takesFocus(const SlotBoard& board, FocusTarget target) {
    return target.kind != FocusKind::ComP || board.pasteAllowed(target.row);
}

int columnOf(FocusKind kind) {
    for (std::size_t i = 0; i < ROW_KINDS.size(); ++i) {
        if (ROW_KINDS[i] == kind) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int tabStopOf(FocusTarget target) {
    switch (target.kind) {
        case FocusKind::Command2:
            return 0;
        case FocusKind::Text2:
            return TAB_STOPS - 1;
        case FocusKind::ComC:
        case FocusKind::Command1:
        case FocusKind::ComP:
            break;
    }
    return 1 + 3 * target.row + columnOf(target.kind);
}

FocusTarget targetAtTabStop(int stop) {
    if (stop == 0) {
        return {FocusKind::Command2, 0};
    }
    if (stop == TAB_STOPS - 1) {
        return {FocusKind::Text2, 0};
    }
    const int button = stop - 1;
    return {ROW_KINDS[static_cast<std::size_t>(button % 3)], button / 3};
}

FocusTarget tabFrom(const SlotBoard& board, FocusTarget from, int step) {
    int stop = tabStopOf(from);
    for (int tries = 0; tries < TAB_STOPS; ++tries) {
        stop = (stop + step + TAB_STOPS) % TAB_STOPS;
        const FocusTarget target = targetAtTabStop(stop);
        if (takesFocus(board, target)) {
            return target;
        }
    }
    return from;
}

FocusTarget acrossRows(const SlotBoard& board, FocusTarget from, int step) {
    for (SlotIndex row = from.row + step; row >= 0 && row < SLOT_COUNT; row += step) {
        const FocusTarget target{from.kind, row};
        if (takesFocus(board, target)) {
            return target;
        }
    }
    return from;
}

FocusTarget alongRow(const SlotBoard& board, FocusTarget from, int step) {
    for (int column = columnOf(from.kind) + step;
         column >= 0 && column < static_cast<int>(ROW_KINDS.size()); column += step) {
        const FocusTarget target{ROW_KINDS[static_cast<std::size_t>(column)], from.row};
        if (takesFocus(board, target)) {
            return target;
        }
    }
    return from;
}

}  // namespace

FocusTarget nextFocus(const SlotBoard& board, FocusTarget from, WalkKey key) {
    switch (key) {
        case WalkKey::Tab:
            return tabFrom(board, from, 1);
        case WalkKey::BackTab:
            return tabFrom(board, from, -1);
        case WalkKey::Up:
        case WalkKey::Down:
        case WalkKey::Left:
        case WalkKey::Right:
            break;
    }
    if (from.kind == FocusKind::Command2 || from.kind == FocusKind::Text2) {
        return from;
    }
    switch (key) {
        case WalkKey::Up:
            return acrossRows(board, from, -1);
        case WalkKey::Down:
            return acrossRows(board, from, 1);
        case WalkKey::Left:
            return alongRow(board, from, -1);
        case WalkKey::Right:
            return alongRow(board, from, 1);
        case WalkKey::Tab:
        case WalkKey::BackTab:
            break;
    }
    return from;
}

std::optional<FocusTarget> focusAfterMove(const SlotBoard& board,
                                          std::optional<FocusTarget> focused, SlotIndex from,
                                          SlotIndex to) {
    if (!focused || focused->row != from || focused->kind == FocusKind::Command2 ||
        focused->kind == FocusKind::Text2) {
        return std::nullopt;
    }
    return focusAfterRepaint(board, FocusTarget{focused->kind, to});
}

FocusTarget focusAfterRepaint(const SlotBoard& board, FocusTarget focused) {
    if (takesFocus(board, focused)) {
        return focused;
    }
    return {FocusKind::Command1, focused.row};
}

}  // namespace harumo
