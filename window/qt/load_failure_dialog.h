#pragma once

#include <QMessageBox>
#include <QString>

#include "window/window_ui.h"

namespace harumo::qt {

// Shown at start when the slot file exists but cannot be read: which file, why, and that it is
// left alone; the user tries again or goes on with empty slots.
class LoadFailureDialog : public QMessageBox {
    Q_OBJECT
public:
    LoadFailureDialog(const QString& path, const QString& reason, QWidget* parent);

    LoadFailureChoice ask();

private:
    QAbstractButton* tryAgain_;
    QAbstractButton* goOn_;
};

}  // namespace harumo::qt
