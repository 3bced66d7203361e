#include "window/qt/flat_button.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

#include "window/caption_color.h"
#include "window/qt/qt_text.h"

namespace harumo::qt {

namespace {

// Black reads on all three row colours.
const QColor ENABLED_TEXT{0, 0, 0};

}  // namespace

FlatButton::FlatButton(const QString& objectName, QWidget* parent)
    : QWidget{parent},
      back_{palette().color(QPalette::Button)},
      disabledText_{palette().color(QPalette::Disabled, QPalette::ButtonText)} {
    setObjectName(objectName);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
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

void FlatButton::paintEvent(QPaintEvent*) {
    QPainter painter{this};
    const QRect box = rect();
    painter.fillRect(box, back_);
    painter.setPen(back_.darker(pressed_ ? 250 : 160));
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    if (text_.isEmpty()) {
        return;
    }
    painter.setPen(isEnabled() ? ENABLED_TEXT : disabledText_);
    const QRect inside = box.adjusted(2, 0, -2, 0).translated(pressed_ ? 1 : 0, pressed_ ? 1 : 0);
    // A caption too wide for the button keeps its beginning in view, which is what tells one
    // slot from another.
    const bool fits = painter.fontMetrics().horizontalAdvance(text_) <= inside.width();
    const Qt::Alignment across = fits ? Qt::AlignHCenter : Qt::AlignLeft;
    const int flags = static_cast<int>((across | Qt::AlignVCenter).toInt()) | Qt::TextSingleLine;
    painter.drawText(inside, flags, text_);
}

void FlatButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    pressed_ = true;
    update();
}

void FlatButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressed_) {
        return;
    }
    pressed_ = false;
    update();
    if (rect().contains(event->position().toPoint())) {
        emit clicked();
    }
}

void FlatButton::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    emit hovered();
}

void FlatButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) {
        pressed_ = false;
        update();
    }
    QWidget::changeEvent(event);
}

}  // namespace harumo::qt
