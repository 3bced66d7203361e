#include "window/qt/keyboard_focus.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <utility>

#include "window/qt/flat_button.h"
#include "window/qt/key_press.h"

namespace harumo::qt {

namespace {

int keyOf(FocusTarget target) {
    return static_cast<int>(target.kind) * SLOT_COUNT + target.row;
}

}  // namespace

KeyboardFocus::KeyboardFocus(const SlotBoard& board, Owner owner, QObject* parent)
    : QObject{parent}, board_{board}, owner_{std::move(owner)} {
}

void KeyboardFocus::followRow(SlotIndex from, SlotIndex to) {
    if (const std::optional<FocusTarget> moved = focusAfterMove(board_, focused(), from, to)) {
        focus(*moved);
    }
}

void KeyboardFocus::addButton(FlatButton& button, FocusTarget target) {
    targets_.insert(&button, target);
    widgets_.insert(keyOf(target), &button);
    button.installEventFilter(this);
}

void KeyboardFocus::addScratchBox(QWidget& text2) {
    const FocusTarget target{FocusKind::Text2, 0};
    text2_ = &text2;
    targets_.insert(&text2, target);
    widgets_.insert(keyOf(target), &text2);
}

void KeyboardFocus::addScratchEditor(QPlainTextEdit& editor) {
    const FocusTarget target{FocusKind::Text2, 0};
    targets_.insert(&editor, target);
    widgets_.insert(keyOf(target), &editor);
    editor.installEventFilter(this);
}

void KeyboardFocus::moveFocus(WalkKey key) {
    const std::optional<FocusTarget> from = focused();
    focus(from ? nextFocus(board_, *from, key) : FIRST_FOCUS);
}

void KeyboardFocus::keepFocusReachable() {
    if (const std::optional<FocusTarget> at = focused()) {
        const FocusTarget reachable = focusAfterRepaint(board_, *at);
        if (reachable != *at) {
            focus(reachable);
        }
    }
}

bool KeyboardFocus::eventFilter(QObject* watched, QEvent* event) {
    const auto found = targets_.constFind(watched);
    if (found == targets_.constEnd()) {
        return false;
    }
    if (event->type() == QEvent::KeyRelease) {
        repeats_.onRelease(static_cast<const QKeyEvent&>(*event));
        return false;
    }
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    const FocusTarget at = *found;
    const auto& key = static_cast<const QKeyEvent&>(*event);
    KeyPress press = keyPressOf(key);
    press.repeat = repeats_.repeatOf(key);
    const KeyCommand command = keyCommand(press, at, owner_.mode());
    if (!carriedOutByControl(command.action)) {
        owner_.carryOut(at, command);
        return true;
    }
    if (command.action == KeyAction::Pass) {
        return false;
    }
    if (command.action == KeyAction::Press) {
        if (auto* button = qobject_cast<FlatButton*>(watched); button && button->isEnabled()) {
            emit button->clicked();
        }
    } else if (command.action == KeyAction::TypeTab) {
        if (auto* editor = qobject_cast<QPlainTextEdit*>(watched)) {
            editor->insertPlainText(QStringLiteral("\t"));
        }
    }
    return true;
}

void KeyboardFocus::focus(FocusTarget target) {
    if (QWidget* widget = widgets_.value(keyOf(target))) {
        widget->setFocus(Qt::TabFocusReason);
    }
}

std::optional<FocusTarget> KeyboardFocus::focused() const {
    const QWidget* widget = QApplication::focusWidget();
    if (widget == nullptr && text2_ != nullptr) {
        // The window is not active: the control that will have the focus when it is.
        widget = text2_->window()->focusWidget();
    }
    const auto found = targets_.constFind(widget);
    if (found == targets_.constEnd()) {
        return std::nullopt;
    }
    return *found;
}

}  // namespace harumo::qt
