#pragma once

#include <QMessageBox>
#include <QString>

#include "window/window_ui.h"

namespace harumo::qt {

// Shown when the slots could not be written at close: the file, the system's reason, and the
// three ways on. Nothing is lost without the user having said so. Where the file is refused for
// good, the retry is to another file, since trying the same one again could not succeed.
class SaveFailureDialog : public QMessageBox {
    Q_OBJECT
public:
    SaveFailureDialog(const QString& path, const QString& reason, SaveRetry retry, QWidget* parent);

    SaveFailureChoice ask();

private:
    SaveRetry retryKind_;
    QAbstractButton* retry_;
    QAbstractButton* quitWithoutSaving_;
    QAbstractButton* keepRunning_;
};

}  // namespace harumo::qt
