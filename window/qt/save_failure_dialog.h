#pragma once

#include <QMessageBox>
#include <QString>
#include <string>

#include "window/window_ui.h"

namespace harumo::qt {

// Shown when the slots could not be written at close: the file, the system's reason, and the
// three ways on. Nothing is lost without the user having said so.
class SaveFailureDialog : public QMessageBox {
    Q_OBJECT
public:
    SaveFailureDialog(const QString& path, const QString& reason, QWidget* parent);

    SaveFailureChoice ask();
    void giveUp();                // the program must end now and nobody is there to answer
    std::string summary() const;  // the same facts, for standard error

private:
    QString path_;
    QString reason_;
    QAbstractButton* tryAgain_;
    QAbstractButton* quitWithoutSaving_;
    QAbstractButton* keepRunning_;
};

}  // namespace harumo::qt
