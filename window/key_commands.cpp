#include "window/key_commands.h"

#include <chrono>

namespace harumo {

void KeyCommands::carryOut(FocusTarget at, const KeyCommand& command) {
    switch (command.action) {
        case KeyAction::Walk:
            focus_(nextFocus(window_.board(), at, command.walk));
            break;
        case KeyAction::Hide:
            window_.onTrayButtonClick();
            break;
        case KeyAction::ChooseSlot:
            desktopKey_.onChooseSlot(command.slot);
            break;
        case KeyAction::GoBack:
            desktopKey_.onGoBack();
            break;
        case KeyAction::FocusSlot:
            focus_({FocusKind::Command1, command.slot});
            break;
        case KeyAction::TypeAhead:
            if (const std::optional<SlotIndex> row = desktopKey_.onTypeAhead(
                    command.character, at.row, std::chrono::steady_clock::now())) {
                focus_({FocusKind::Command1, *row});
            }
            break;
        case KeyAction::Rename:
        case KeyAction::Empty:
        case KeyAction::Undo:
        case KeyAction::Redo:
        case KeyAction::MoveRowUp:
        case KeyAction::MoveRowDown:
        case KeyAction::RowMenu:
            static_cast<void>(window_.rows().onRowKey(at.row, command.action));
            break;
        case KeyAction::Pass:
        case KeyAction::Ignore:
        case KeyAction::Press:
        case KeyAction::TypeTab:
            break;
    }
}

}  // namespace harumo
