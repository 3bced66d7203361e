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
    const QRect window = owner->frameGeometry();
    const QRect screen = owner->screen()->availableGeometry();
    const QSize size = note.frameGeometry().size();
    const WindowPosition at =
        besideWindow({window.left(), window.top(), window.width(), window.height()}, size.width(),
                     size.height(), {screen.left(), screen.top(), screen.width(), screen.height()});
    note.move(at.left, at.top);
}

}  // namespace harumo::qt
