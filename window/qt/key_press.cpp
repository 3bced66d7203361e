#include "window/qt/key_press.h"

#include <QKeyEvent>

namespace harumo::qt {

namespace {

KeyName nameOf(int key) {
    switch (key) {
        case Qt::Key_Up:
            return KeyName::Up;
        case Qt::Key_Down:
            return KeyName::Down;
        case Qt::Key_Left:
            return KeyName::Left;
        case Qt::Key_Right:
            return KeyName::Right;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:  // Shift+Tab, with the Shift still among the modifiers
            return KeyName::Tab;
        case Qt::Key_Space:
            return KeyName::Space;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return KeyName::Return;
        case Qt::Key_Escape:
            return KeyName::Escape;
        case Qt::Key_F2:
            return KeyName::F2;
        case Qt::Key_F10:
            return KeyName::F10;
        case Qt::Key_Delete:
            return KeyName::Delete;
        case Qt::Key_Menu:
            return KeyName::Menu;
        case Qt::Key_Z:
            return KeyName::Z;
        case Qt::Key_Y:
            return KeyName::Y;
        default:
            break;
    }
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        return KeyName::Digit;
    }
    return KeyName::Other;
}

}  // namespace

KeyPress keyPressOf(const QKeyEvent& event) {
    const Qt::KeyboardModifiers held = event.modifiers();
    KeyPress press{
        .name = nameOf(event.key()),
        .modifiers = {.shift = held.testFlag(Qt::ShiftModifier),
                      .control = held.testFlag(Qt::ControlModifier),
                      .alt = held.testFlag(Qt::AltModifier),
                      .meta = held.testFlag(Qt::MetaModifier)},
        .repeat = event.isAutoRepeat() ? KeyRepeat::Held : KeyRepeat::First,
    };
    if (press.name == KeyName::Digit) {
        press.digit = event.key() - Qt::Key_0;
    }
    const QList<uint> typed = event.text().toUcs4();
    if (typed.size() == 1) {
        press.character = static_cast<char32_t>(typed.front());
    }
    return press;
}

}  // namespace harumo::qt
