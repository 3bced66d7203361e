#include "window/qt/whole_title_box.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QSpacerItem>

#include "window/title_room.h"

namespace harumo::qt {

WholeTitleBox::WholeTitleBox(QWidget* parent) : QMessageBox{parent} {
}

// A note shown again with another title takes no new show event.
bool WholeTitleBox::event(QEvent* event) {
    if (event->type() == QEvent::WindowTitleChange) {
        makeRoomForTitle();
    }
    return QMessageBox::event(event);
}

void WholeTitleBox::showEvent(QShowEvent* event) {
    makeRoomForTitle();  // before the box takes its size from its layout
    QMessageBox::showEvent(event);
}

void WholeTitleBox::makeRoomForTitle() {
    auto* grid = qobject_cast<QGridLayout*>(layout());
    if (grid == nullptr) {
        return;
    }
    // Title bars draw in bold as a rule, in about the size of the rest of the desktop's text.
    QFont titleFont = font();
    titleFont.setBold(true);
    const QFontMetrics title{titleFont};
    const int width = widthForWholeTitle(title.horizontalAdvance(windowTitle()), title.height());
    if (grid != roomIn_) {
        room_ = new QSpacerItem{width, 0, QSizePolicy::Fixed, QSizePolicy::Fixed};
        grid->addItem(room_, grid->rowCount(), 0, 1, grid->columnCount());
        roomIn_ = grid;
    } else {
        room_->changeSize(width, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
        grid->invalidate();
    }
}

}  // namespace harumo::qt
