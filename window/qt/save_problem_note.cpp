#include "window/qt/save_problem_note.h"

#include "window/qt/side_note.h"

namespace harumo::qt {

SaveProblemNote::SaveProblemNote(QWidget* parent) : WholeTitleBox{parent} {
    setObjectName(QStringLiteral("SaveProblem"));
    setWindowTitle(tr("Harumo: not saved"));
    setIcon(QMessageBox::Warning);
    setUpSideNote(*this);
}

void SaveProblemNote::say(const QString& path, const QString& reason) {
    setText(
        tr("The slots could not be saved. They are kept in the window, and saving is tried "
           "again at the next change and when the program ends."));
    setInformativeText(tr("File: %1\nReason: %2").arg(path, reason));
    show();
    placeBesideOwner(*this);
}

void SaveProblemNote::sayHistory(const QString& path, const QString& reason) {
    setWindowTitle(tr("Harumo: earlier texts not saved"));
    setText(
        tr("The slots were saved, but their earlier texts and the changes that Undo takes back "
           "were not. They are kept while the program runs, and saving them is tried again at "
           "the next change."));
    setInformativeText(tr("File: %1\nReason: %2").arg(path, reason));
    show();
    placeBesideOwner(*this);
}

void SaveProblemNote::tell(const QString& title, const QString& text) {
    setWindowTitle(title);
    setText(text);
    show();
    placeBesideOwner(*this);
}

}  // namespace harumo::qt
