#include "window/win32/control_ids.h"

#include <array>

namespace harumo::win32 {

namespace {

constexpr int COMMAND2_ID = 100;
constexpr int TEXT2_ID = 101;
constexpr int ROW_ID_BASE = 1000;
constexpr int ROW_ID_STRIDE = 100;  // per kind; larger than SLOT_COUNT

constexpr std::array<ControlKind, 4> ROW_KINDS{ControlKind::Frame1, ControlKind::ComC,
                                               ControlKind::Command1, ControlKind::ComP};

int rowKindIndex(ControlKind kind) {
    for (std::size_t i = 0; i < ROW_KINDS.size(); ++i) {
        if (ROW_KINDS[i] == kind) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace

int controlId(ControlRef control) {
    switch (control.kind) {
        case ControlKind::Command2:
            return COMMAND2_ID;
        case ControlKind::Text2:
            return TEXT2_ID;
        case ControlKind::Frame1:
        case ControlKind::ComC:
        case ControlKind::Command1:
        case ControlKind::ComP:
            return ROW_ID_BASE + ROW_ID_STRIDE * rowKindIndex(control.kind) + control.row;
    }
    return 0;
}

std::optional<ControlRef> controlOf(int id) {
    if (id == COMMAND2_ID) {
        return ControlRef{ControlKind::Command2, 0};
    }
    if (id == TEXT2_ID) {
        return ControlRef{ControlKind::Text2, 0};
    }
    const int offset = id - ROW_ID_BASE;
    const int kindIndex = offset / ROW_ID_STRIDE;
    const int row = offset % ROW_ID_STRIDE;
    if (offset < 0 || kindIndex >= static_cast<int>(ROW_KINDS.size()) || row >= SLOT_COUNT) {
        return std::nullopt;
    }
    return ControlRef{ROW_KINDS[static_cast<std::size_t>(kindIndex)], row};
}

std::optional<ButtonKind> hintedButton(ControlKind kind) {
    switch (kind) {
        case ControlKind::ComP:
            return ButtonKind::Paste;
        case ControlKind::Command1:
            return ButtonKind::Copy;
        case ControlKind::ComC:
            return ButtonKind::Lock;
        case ControlKind::Command2:
            return ButtonKind::Tray;
        case ControlKind::Text2:
        case ControlKind::Frame1:
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace harumo::win32
