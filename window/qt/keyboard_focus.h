#pragma once

#include <QHash>
#include <QObject>
#include <functional>
#include <optional>

#include "store/slot_board.h"
#include "window/key_map.h"
#include "window/keyboard_walk.h"
#include "window/qt/key_repeats.h"

class QPlainTextEdit;
class QWidget;

namespace harumo::qt {

class FlatButton;

// Carries out the window's keys (window/key_map.h) and its way through the window
// (window/keyboard_walk.h) with Qt: watches the keys of every button and of the scratch box, moves
// the focus, presses the focused button.
class KeyboardFocus : public QObject {
    Q_OBJECT
public:
    using RowKey = std::function<void(SlotIndex row, KeyAction action)>;
    KeyboardFocus(const SlotBoard& board, std::function<void()> escape, RowKey rowKey,
                  QObject* parent);

    void addButton(FlatButton& button, FocusTarget target);
    // The scratch box's place holder, then the editor that takes its place (again: harmless).
    void addScratchBox(QWidget& text2);
    void addScratchEditor(QPlainTextEdit& editor);

    // Where the focus goes next from the focused control, or to the first control when none has
    // it: what Tab asks of the window, and what it does when the window is first activated.
    void moveFocus(WalkKey key);
    // A control that can no longer take the focus (a P whose row was locked) hands it on.
    void keepFocusReachable();
    // The focus on a button of row from goes to the same button of row to.
    void followRow(SlotIndex from, SlotIndex to);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void focus(FocusTarget target);
    std::optional<FocusTarget> focused() const;

    const SlotBoard& board_;
    std::function<void()> escape_;
    RowKey rowKey_;
    QHash<const QObject*, FocusTarget> targets_;
    QHash<int, QWidget*> widgets_;  // by key(FocusTarget)
    QWidget* text2_ = nullptr;
    KeyRepeats repeats_;
};

}  // namespace harumo::qt
