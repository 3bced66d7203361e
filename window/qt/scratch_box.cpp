#include "window/qt/scratch_box.h"

#include <QAccessible>
#include <QApplication>
#include <QMouseEvent>
#include <QPlainTextEdit>

namespace harumo::qt {

namespace {

void lookLikeTheEditor(QAbstractScrollArea& area) {
    area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

}  // namespace

ScratchBox::ScratchBox(QWidget* parent) : QAbstractScrollArea{parent} {
    lookLikeTheEditor(*this);
    setFocusPolicy(Qt::StrongFocus);
    if (QAccessible::isActive()) {
        static_cast<void>(editor());
    }
}

QPlainTextEdit& ScratchBox::editor() {
    if (editor_ == nullptr) {
        editor_ = new QPlainTextEdit{parentWidget()};
        editor_->setObjectName(objectName());
        editor_->setGeometry(geometry());
        editor_->setLineWrapMode(QPlainTextEdit::NoWrap);
        lookLikeTheEditor(*editor_);
        editor_->stackUnder(this);
        editor_->show();
        setFocusProxy(editor_);
        hide();
    }
    return *editor_;
}

void ScratchBox::mousePressEvent(QMouseEvent* event) {
    // The press that made the editor is the editor's first press: the caret goes where it was.
    QPlainTextEdit& text = editor();
    QWidget* target = text.viewport();
    QMouseEvent forwarded{event->type(),          target->mapFromGlobal(event->globalPosition()),
                          event->scenePosition(), event->globalPosition(),
                          event->button(),        event->buttons(),
                          event->modifiers()};
    QApplication::sendEvent(target, &forwarded);
    text.setFocus(Qt::MouseFocusReason);
}

void ScratchBox::focusInEvent(QFocusEvent* event) {
    editor().setFocus(event->reason());
}

bool ScratchBox::viewportEvent(QEvent* event) {
    // Presses reach the viewport first; they are the area's own.
    if (event->type() == QEvent::MouseButtonPress) {
        mousePressEvent(static_cast<QMouseEvent*>(event));
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

}  // namespace harumo::qt
