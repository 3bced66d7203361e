#pragma once

#include <optional>

#include "store/slot_board.h"
#include "window/title_hints.h"

namespace harumo::win32 {

enum class ControlKind { Command2, Text2, Frame1, ComC, Command1, ComP };

struct ControlRef {
    ControlKind kind;
    SlotIndex row;  // 0 for the controls that exist once
    bool operator==(const ControlRef&) const = default;
};

// Child-window identifiers: every control of every row has its own.
int controlId(ControlRef control);
std::optional<ControlRef> controlOf(int id);

// The kind of button that shows a hint, or nothing for the boxes and the row containers.
std::optional<ButtonKind> hintedButton(ControlKind kind);

}  // namespace harumo::win32
