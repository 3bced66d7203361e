#include "window/qt/save_problem_note.h"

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
}

}  // namespace harumo::qt
