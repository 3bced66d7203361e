#include "window/qt/keyboard_focus.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <utility>

#include "window/qt/flat_button.h"

namespace harumo::qt {

namespace {

int keyOf(FocusTarget target) {
    return static_cast<int>(target.kind) * SLOT_COUNT + target.row;
}

std::optional<WalkKey> walkKeyOf(const QKeyEvent& key) {
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    if (key.key() == Qt::Key_Backtab ||
        (key.key() == Qt::Key_Tab && modifiers == Qt::ShiftModifier)) {
        return WalkKey::BackTab;
    }
    if (modifiers != Qt::NoModifier) {
        return std::nullopt;
    }
    switch (key.key()) {
        case Qt::Key_Tab:
            return WalkKey::Tab;
        case Qt::Key_Up:
            return WalkKey::Up;
        case Qt::Key_Down:
            return WalkKey::Down;
        case Qt::Key_Left:
            return WalkKey::Left;
        case Qt::Key_Right:
            return WalkKey::Right;
        default:
            return std::nullopt;
    }
}

bool pressesButton(const QKeyEvent& key) {
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    return modifiers == Qt::NoModifier &&
           (key.key() == Qt::Key_Space || key.key() == Qt::Key_Return ||
            key.key() == Qt::Key_Enter);
}

}  // namespace

KeyboardFocus::KeyboardFocus(const SlotBoard& board, std::function<void()> escape, QObject* parent)
    : QObject{parent}, board_{board}, escape_{std::move(escape)} {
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
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    const auto found = targets_.constFind(watched);
    if (found == targets_.constEnd()) {
        return false;
    }
    const auto& key = static_cast<const QKeyEvent&>(*event);
    if (found->kind == FocusKind::Text2) {
        auto* editor = qobject_cast<QPlainTextEdit*>(watched);
        return editor != nullptr && onScratchBoxKey(*editor, key);
    }
    return onButtonKey(static_cast<FlatButton&>(*static_cast<QWidget*>(watched)), *found, key);
}

bool KeyboardFocus::onButtonKey(FlatButton& button, FocusTarget at, const QKeyEvent& key) {
    if (key.key() == Qt::Key_Escape) {
        escape_();
        return true;
    }
    if (pressesButton(key)) {
        // A key held down presses once, as a mouse button held down does.
        if (!key.isAutoRepeat() && button.isEnabled()) {
            emit button.clicked();
        }
        return true;
    }
    if (const std::optional<WalkKey> walk = walkKeyOf(key)) {
        focus(nextFocus(board_, at, *walk));
        return true;
    }
    return false;
}

// As in the platform's own single-purpose text boxes, Tab moves on; Ctrl+Tab types the tab.
bool KeyboardFocus::onScratchBoxKey(QPlainTextEdit& editor, const QKeyEvent& key) {
    if (key.key() == Qt::Key_Escape) {
        escape_();
        return true;
    }
    if (key.key() == Qt::Key_Tab &&
        (key.modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
        editor.insertPlainText(QStringLiteral("\t"));
        return true;
    }
    const std::optional<WalkKey> walk = walkKeyOf(key);
    if (walk == WalkKey::Tab || walk == WalkKey::BackTab) {
        focus(nextFocus(board_, {FocusKind::Text2, 0}, *walk));
        return true;
    }
    return false;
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
