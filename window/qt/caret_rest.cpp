#include "window/qt/caret_rest.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include "window/caret_rest.h"

namespace harumo::qt {

namespace {

bool isUse(QEvent::Type type) {
    switch (type) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::InputMethod:
        case QEvent::FocusIn:
            return true;
        default:
            return false;
    }
}

}  // namespace

CaretRest::CaretRest(QObject* parent)
    : QObject{parent}, flashTime_{QApplication::cursorFlashTime()} {
    idle_.setSingleShot(true);
    idle_.setInterval(static_cast<int>(CARET_REST_AFTER.count()));
    connect(&idle_, &QTimer::timeout, this, [this] { rest(); });
}

void CaretRest::watch(QWidget& textBox) {
    textBox.installEventFilter(this);
    if (textBox.hasFocus()) {
        wake();
    }
}

bool CaretRest::eventFilter(QObject*, QEvent* event) {
    if (isUse(event->type())) {
        wake();
    } else if (event->type() == QEvent::FocusOut) {
        idle_.stop();  // without the focus the cursor is not drawn, so it does not blink
    }
    return false;
}

void CaretRest::wake() {
    if (resting_) {
        resting_ = false;
        QApplication::setCursorFlashTime(flashTime_);
    }
    idle_.start();
}

void CaretRest::rest() {
    resting_ = true;
    QApplication::setCursorFlashTime(0);  // drawn and still
}

}  // namespace harumo::qt
