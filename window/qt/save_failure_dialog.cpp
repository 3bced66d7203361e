#include "window/qt/save_failure_dialog.h"

#include <QAbstractButton>
#include <QPushButton>

namespace harumo::qt {

namespace {

QString retryCaption(SaveRetry retry) {
    switch (retry) {
        case SaveRetry::TryAgain:
            return SaveFailureDialog::tr("&Try again");
        case SaveRetry::SaveElsewhere:
            return SaveFailureDialog::tr("&Save to another file...");
    }
    return SaveFailureDialog::tr("&Try again");
}

}  // namespace

SaveFailureDialog::SaveFailureDialog(const QString& path, const QString& reason, SaveRetry retry,
                                     QWidget* parent)
    : QMessageBox{parent},
      retryKind_{retry},
      retry_{addButton(retryCaption(retry), QMessageBox::AcceptRole)},
      quitWithoutSaving_{addButton(tr("&Quit without saving"), QMessageBox::DestructiveRole)},
      keepRunning_{addButton(tr("&Keep running"), QMessageBox::RejectRole)} {
    setObjectName(QStringLiteral("SaveFailure"));
    setWindowTitle(tr("Harumo: cannot save"));
    setIcon(QMessageBox::Warning);
    setText(tr("The slots could not be saved."));
    setInformativeText(tr("File: %1\nReason: %2").arg(path, reason));
    setDefaultButton(qobject_cast<QPushButton*>(retry_));
    setEscapeButton(keepRunning_);
}

SaveFailureChoice SaveFailureDialog::ask() {
    exec();
    QAbstractButton* chosen = clickedButton();
    if (chosen == retry_) {
        switch (retryKind_) {
            case SaveRetry::TryAgain:
                return SaveFailureChoice::TryAgain;
            case SaveRetry::SaveElsewhere:
                return SaveFailureChoice::SaveElsewhere;
        }
    }
    if (chosen == quitWithoutSaving_) {
        return SaveFailureChoice::QuitWithoutSaving;
    }
    return SaveFailureChoice::KeepRunning;
}

}  // namespace harumo::qt
