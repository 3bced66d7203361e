#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QPoint>
#include <QString>
#include <optional>

#include "store/slot_board.h"

namespace harumo::qt {

// A button that is nothing but its back colour and its caption, in every state. Twenty rows of
// three buttons are built at every start, so it paints itself instead of going through the style;
// being a QAbstractButton, it is a button to a screen reader and presses from the keyboard.
class FlatButton : public QAbstractButton {
    Q_OBJECT
public:
    FlatButton(const QString& objectName, QWidget* parent);

    // The caption is kept apart from QAbstractButton's text, which would make an "&" in a slot
    // a keyboard shortcut.
    void setText(const QString& text);
    void setBackColor(Colorref color);
    // The tooltip, shown as written, and said as the description to a screen reader.
    void setTip(const QString& plain);
    // A tooltip that says more than what a screen reader reads as the button's description.
    void setTip(const QString& plain, const QString& description);
    // A press that moves past the platform's drag distance starts a drag instead of a click.
    void setDragSource(bool on) { dragSource_ = on; }
    // The tooltip, shown below the button now, as the pointer resting on it would show it.
    void showTipBelow();

signals:
    void hovered();  // every mouse move over the enabled button
    void dragStarted();
    void keyboardFocused();  // the focus came by the keyboard, or back with the window

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void drawCaption(QPainter& painter, const QRect& inside) const;

    QString text_;
    QString tip_;
    QColor back_;
    QColor disabledText_;
    bool focusShown_ = false;  // the focus came from the keyboard
    bool dragSource_ = false;
    std::optional<QPoint> pressedAt_;  // where the left button went down, while it is held
};

}  // namespace harumo::qt
