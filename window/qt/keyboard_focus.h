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
    // The window's part: the mode the keys are read in, and the commands that reach beyond the
    // control (window/key_commands.h).
    struct Owner {
        std::function<KeyMode()> mode;
        std::function<void(FocusTarget at, const KeyCommand& command)> carryOut;
    };

    KeyboardFocus(const SlotBoard& board, Owner owner, QObject* parent);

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
    void focus(FocusTarget target);
    std::optional<FocusTarget> focused() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const SlotBoard& board_;
    Owner owner_;
    QHash<const QObject*, FocusTarget> targets_;
    QHash<int, QWidget*> widgets_;  // by key(FocusTarget)
    QWidget* text2_ = nullptr;
    KeyRepeats repeats_;
};

}  // namespace harumo::qt
