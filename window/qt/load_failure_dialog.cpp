#include "window/qt/load_failure_dialog.h"

#include <QAbstractButton>
#include <QPushButton>

namespace harumo::qt {

LoadFailureDialog::LoadFailureDialog(const QString& path, const QString& reason, QWidget* parent)
    : QMessageBox{parent},
      tryAgain_{addButton(tr("&Try again"), QMessageBox::AcceptRole)},
      goOn_{addButton(tr("&Go on with empty slots"), QMessageBox::RejectRole)} {
    setObjectName(QStringLiteral("LoadFailure"));
    setWindowTitle(tr("Harumo: cannot read the slots"));
    setIcon(QMessageBox::Warning);
    setText(tr("The slot file could not be read."));
    setInformativeText(tr("File: %1\nReason: %2\n\nIts slots are not shown, and the file will not "
                          "be overwritten.")
                           .arg(path, reason));
    setDefaultButton(qobject_cast<QPushButton*>(tryAgain_));
    setEscapeButton(goOn_);
}

LoadFailureChoice LoadFailureDialog::ask() {
    exec();
    return clickedButton() == tryAgain_ ? LoadFailureChoice::TryAgain
                                        : LoadFailureChoice::GoOnEmpty;
}

}  // namespace harumo::qt
