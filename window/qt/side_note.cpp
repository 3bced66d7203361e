#include "window/qt/side_note.h"

#include <QScreen>

#include "window/window_position.h"

namespace harumo::qt {

void setUpSideNote(QMessageBox& note) {
    note.setStandardButtons(QMessageBox::Close);
    note.setWindowModality(Qt::NonModal);
    // It comes while the user may be typing in another program.
    note.setAttribute(Qt::WA_ShowWithoutActivating);
}

void placeBesideOwner(QWidget& note) {
    const QWidget* owner = note.parentWidget();
    if (owner == nullptr || !owner->isVisible() || owner->screen() == nullptr) {
        return;
    }
    placeBeside(note, owner->frameGeometry(), *owner->screen());
}

void placeBeside(QWidget& note, const QRect& windowFrame, const QScreen& screen) {
    const QRect area = screen.availableGeometry();
    const QSize size = note.frameGeometry().size();
    const WindowPosition at = besideWindow(
        {windowFrame.left(), windowFrame.top(), windowFrame.width(), windowFrame.height()},
        size.width(), size.height(), {area.left(), area.top(), area.width(), area.height()});
    note.move(at.left, at.top);
}

}  // namespace harumo::qt
