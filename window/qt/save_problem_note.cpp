#include "window/qt/save_problem_note.h"

#include <QScreen>

#include "window/window_position.h"

namespace harumo::qt {

SaveProblemNote::SaveProblemNote(QWidget* parent) : QMessageBox{parent} {
    setObjectName(QStringLiteral("SaveProblem"));
    setWindowTitle(tr("Harumo: not saved"));
    setIcon(QMessageBox::Warning);
    setStandardButtons(QMessageBox::Close);
    setWindowModality(Qt::NonModal);
    // It comes while the user may be typing in another program, which keeps the keyboard.
    setAttribute(Qt::WA_ShowWithoutActivating);
}

void SaveProblemNote::say(const QString& path, const QString& reason) {
    setText(
        tr("The slots could not be saved. They are kept in the window, and saving is tried "
           "again at the next change and when the program ends."));
    setInformativeText(tr("File: %1\nReason: %2").arg(path, reason));
    show();
    placeBeside();
}

// Beside the window rather than over its rows, which stay in reach; on the side with room.
void SaveProblemNote::placeBeside() {
    const QWidget* owner = parentWidget();
    if (owner == nullptr || !owner->isVisible() || owner->screen() == nullptr) {
        return;  // in the tray: where the desktop puts it
    }
    const QRect window = owner->frameGeometry();
    const QRect screen = owner->screen()->availableGeometry();
    const QSize size = frameGeometry().size();
    const WindowPosition at =
        besideWindow({window.left(), window.top(), window.width(), window.height()}, size.width(),
                     size.height(), {screen.left(), screen.top(), screen.width(), screen.height()});
    move(at.left, at.top);
}

}  // namespace harumo::qt
