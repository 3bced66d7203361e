#include "window/qt/save_failure_dialog.h"

#include <QAbstractButton>
#include <QPushButton>

#include "window/save_choices.h"

namespace harumo::qt {

namespace {

QString caption(SaveFailureChoice choice) {
    switch (choice) {
        case SaveFailureChoice::TryAgain:
            return SaveFailureDialog::tr("&Try again");
        case SaveFailureChoice::SaveElsewhere:
            return SaveFailureDialog::tr("&Save to another file...");
        case SaveFailureChoice::QuitWithoutSaving:
            return SaveFailureDialog::tr("&Quit without saving");
        case SaveFailureChoice::KeepRunning:
            break;
    }
    return SaveFailureDialog::tr("&Keep running");
}

QMessageBox::ButtonRole role(SaveFailureChoice choice) {
    switch (choice) {
        case SaveFailureChoice::TryAgain:
        case SaveFailureChoice::SaveElsewhere:
            return QMessageBox::AcceptRole;
        case SaveFailureChoice::QuitWithoutSaving:
            return QMessageBox::DestructiveRole;
        case SaveFailureChoice::KeepRunning:
            break;
    }
    return QMessageBox::RejectRole;
}

}  // namespace

SaveFailureDialog::SaveFailureDialog(const QString& path, const QString& reason, SaveRetry retry,
                                     QWidget* parent)
    : WholeTitleBox{parent} {
    setObjectName(QStringLiteral("SaveFailure"));
    setWindowTitle(tr("Harumo: cannot save"));
    setIcon(QMessageBox::Warning);
    setText(tr("The slots could not be saved."));
    setInformativeText(tr("File: %1\nReason: %2").arg(path, reason));
    for (const SaveFailureChoice choice : offeredSaveChoices(retry)) {
        QAbstractButton* const button = addButton(caption(choice), role(choice));
        buttons_.emplace_back(button, choice);
        if (choice == SaveFailureChoice::KeepRunning) {
            setEscapeButton(button);
        }
    }
    setDefaultButton(qobject_cast<QPushButton*>(buttons_.front().first));
}

SaveFailureChoice SaveFailureDialog::ask() {
    exec();
    for (const auto& [button, choice] : buttons_) {
        if (clickedButton() == button) {
            return choice;
        }
    }
    return SaveFailureChoice::KeepRunning;
}

}  // namespace harumo::qt
