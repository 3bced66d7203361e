#include "window/qt/flat_button.h"

#include <QApplication>
#include <QCursor>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QToolTip>

#include "window/caption_color.h"
#include "window/caption_fit.h"
#include "window/qt/phrases.h"
#include "window/qt/qt_text.h"

namespace harumo::qt {

FlatButton::FlatButton(const QString& objectName, QWidget* parent)
    : QAbstractButton{parent},
      back_{palette().color(QPalette::Button)},
      disabledText_{palette().color(QPalette::Disabled, QPalette::ButtonText)} {
    setObjectName(objectName);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Reached with the keyboard, never taken by a click: a click must leave the focus where the
    // user was typing.
    setFocusPolicy(Qt::TabFocus);
    setMouseTracking(true);  // the title hints follow moves without a button held
}

void FlatButton::setText(const QString& text) {
    if (text == text_) {
        return;
    }
    text_ = text;
    update();
}

void FlatButton::setBackColor(Colorref color) {
    const QColor back = toQColor(color);
    if (back == back_) {
        return;
    }
    back_ = back;
    disabledText_ = toQColor(disabledCaptionColor(color));
    update();
}

void FlatButton::setTip(const QString& plain) {
    setTip(plain, plain);
}

void FlatButton::setTip(const QString& plain, const QString& description) {
    if (plain == tip_ && description == accessibleDescription()) {
        return;
    }
    tip_ = plain;
    setToolTip(tooltipOf(plain));
    setAccessibleDescription(description);
    // A tooltip on the screen follows its slot, as when a paste from the keyboard changes it.
    if (QToolTip::isVisible() && underMouse()) {
        QToolTip::showText(QCursor::pos(), toolTip(), this);
    }
}

void FlatButton::showTipBelow() {
    // Qt puts a tooltip below and right of the point it is given, as it would the pointer's tip.
    const QPoint cursorOffset{2, 16};
    QToolTip::showText(mapToGlobal(QPoint{0, height()}) - cursorOffset, toolTip(), this);
}

void FlatButton::paintEvent(QPaintEvent*) {
    QPainter painter{this};
    const QRect box = rect();
    const bool pressed = isDown();
    painter.fillRect(box, back_);
    painter.setPen(back_.darker(pressed ? 250 : 160));
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    const QRect inside = box.adjusted(2, 0, -2, 0).translated(pressed ? 1 : 0, pressed ? 1 : 0);
    drawCaption(painter, inside);
    if (hasFocus() && focusShown_) {
        painter.setPen(QPen{toQColor(FOCUS_RING_COLOR), 1, Qt::DotLine});
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box.adjusted(FOCUS_RING_INSET, FOCUS_RING_INSET, -FOCUS_RING_INSET - 1,
                                      -FOCUS_RING_INSET - 1));
    }
}

void FlatButton::drawCaption(QPainter& painter, const QRect& inside) const {
    if (text_.isEmpty()) {
        return;
    }
    const QFontMetrics metrics = painter.fontMetrics();
    const ShownCaption shown = fitCaption(
        toUtf8(text_), inside.width(),
        [&metrics](std::string_view text) { return metrics.horizontalAdvance(toQString(text)); });
    Qt::Alignment across = Qt::AlignHCenter;
    switch (shown.align) {
        case CaptionAlign::Center:
            across = Qt::AlignHCenter;
            break;
    }
    const int flags = static_cast<int>((across | Qt::AlignVCenter).toInt()) | Qt::TextSingleLine;
    if (!isEnabled()) {
        painter.setPen(toQColor(DISABLED_ETCH_COLOR));
        painter.drawText(inside.translated(DISABLED_ETCH_OFFSET, DISABLED_ETCH_OFFSET), flags,
                         toQString(shown.text));
    }
    painter.setPen(isEnabled() ? toQColor(ENABLED_CAPTION_COLOR) : disabledText_);
    painter.drawText(inside, flags, toQString(shown.text));
}

void FlatButton::mousePressEvent(QMouseEvent* event) {
    pressedAt_.reset();
    if (event->button() == Qt::LeftButton) {
        pressedAt_ = event->position().toPoint();
    }
    QAbstractButton::mousePressEvent(event);
}

void FlatButton::mouseMoveEvent(QMouseEvent* event) {
    if (dragSource_ && pressedAt_ && event->buttons().testFlag(Qt::LeftButton) &&
        (event->position().toPoint() - *pressedAt_).manhattanLength() >=
            QApplication::startDragDistance()) {
        pressedAt_.reset();
        setDown(false);  // no click comes of this press
        emit dragStarted();
        event->accept();
        return;
    }
    QAbstractButton::mouseMoveEvent(event);
    event->accept();
    emit hovered();
}

// The focus is drawn once the keyboard has brought it, as the desktop's own buttons do, and not
// for focus that merely comes back with the window.
void FlatButton::focusInEvent(QFocusEvent* event) {
    switch (event->reason()) {
        case Qt::MouseFocusReason:
            focusShown_ = false;
            break;
        case Qt::ActiveWindowFocusReason:
        case Qt::PopupFocusReason:
            break;
        default:
            focusShown_ = true;
            break;
    }
    QAbstractButton::focusInEvent(event);
    if (event->reason() != Qt::MouseFocusReason) {
        emit keyboardFocused();
    }
}

}  // namespace harumo::qt
