#include "window/qt/save_failure_dialog.h"

#include <QAbstractButton>
#include <QPushButton>

#include "window/main_window.h"

namespace harumo::qt {

SaveFailureDialog::SaveFailureDialog(const QString& path, const QString& reason, QWidget* parent)
    : QMessageBox{parent},
      path_{path},
      reason_{reason},
      tryAgain_{addButton(QStringLiteral("もう一度保存する(&R)"), QMessageBox::AcceptRole)},
      quitWithoutSaving_{
          addButton(QStringLiteral("保存せずに終了(&Q)"), QMessageBox::DestructiveRole)},
      keepRunning_{addButton(QStringLiteral("終了しない(&K)"), QMessageBox::RejectRole)} {
    setObjectName(QStringLiteral("SaveFailure"));
    setWindowTitle(QStringLiteral("ハルモ: 保存できません"));
    setIcon(QMessageBox::Warning);
    setText(QStringLiteral("スロットを保存できませんでした。"));
    setInformativeText(QStringLiteral("ファイル: %1\n理由: %2").arg(path, reason));
    setDefaultButton(qobject_cast<QPushButton*>(tryAgain_));
    setEscapeButton(keepRunning_);
}

SaveFailureChoice SaveFailureDialog::ask() {
    exec();
    QAbstractButton* chosen = clickedButton();
    if (chosen == tryAgain_) {
        return SaveFailureChoice::TryAgain;
    }
    if (chosen == quitWithoutSaving_) {
        return SaveFailureChoice::QuitWithoutSaving;
    }
    return SaveFailureChoice::KeepRunning;
}

void SaveFailureDialog::giveUp() {
    quitWithoutSaving_->click();
}

std::string SaveFailureDialog::summary() const {
    return unsavedSlotsReport(path_.toStdString(), reason_.toStdString());
}

}  // namespace harumo::qt
