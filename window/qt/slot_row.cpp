#include "window/qt/slot_row.h"

#include <QContextMenuEvent>
#include <QPaintEvent>
#include <QPainter>

#include "window/layout.h"
#include "window/main_window.h"
#include "window/qt/phrases.h"
#include "window/qt/qt_text.h"

namespace harumo::qt {

SlotRow::SlotRow(SlotIndex n, QWidget* parent)
    : QWidget{parent},
      comC_{new FlatButton{QStringLiteral("ComC"), this}},
      command1_{new FlatButton{QStringLiteral("Command1"), this}},
      comP_{new FlatButton{QStringLiteral("ComP"), this}} {
    setObjectName(QStringLiteral("Frame1"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves over the container are its own, not the window background's.
    setAttribute(Qt::WA_NoMousePropagation);
    setGeometry(toRect(frame1Place(n)));
    comC_->setGeometry(toRect(COMC_PLACE));
    command1_->setGeometry(toRect(COMMAND1_PLACE));
    comP_->setGeometry(toRect(COMP_PLACE));
    comP_->setText(toQString(PASTE_CAPTION));
    comC_->setTip(Phrases::tip(ButtonKind::Lock));
    command1_->setDragSource(true);
    setAcceptDrops(true);  // text from other programs, and the window's own rows
}

void SlotRow::show(const RowLook& look) {
    comC_->setText(toQString(look.flag));
    command1_->setText(toQString(look.label));
    for (FlatButton* button : {comC_, command1_, comP_}) {
        button->setBackColor(look.color);
    }
    comP_->setEnabled(look.pasteEnabled);
    setAccessibleName(toQString(look.names.row));
    comC_->setAccessibleName(toQString(look.names.lock));
    command1_->setAccessibleName(toQString(look.names.copy));
    comP_->setAccessibleName(toQString(look.names.paste));
    comP_->setTip(toQString(look.pasteTip));
    command1_->setTip(toQString(look.copyTip), toQString(look.preview));
}

void SlotRow::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    emit menuRequested();
}

void SlotRow::paintEvent(QPaintEvent* event) {
    QPainter{this}.fillRect(event->rect(), toQColor(COLOR_WHITE));
}

}  // namespace harumo::qt
