#pragma once

#include <QString>

#include <utility>
#include <vector>

#include "window/qt/whole_title_box.h"
#include "window/window_ui.h"

namespace harumo::qt {

// Shown when the slots could not be written at close: the file, the system's reason, and the
// ways on. Nothing is lost without the user having said so. Where the file is refused for good,
// only another file is offered, since trying the same one again could not succeed.
class SaveFailureDialog : public WholeTitleBox {
    Q_OBJECT
public:
    SaveFailureDialog(const QString& path, const QString& reason, SaveRetry retry, QWidget* parent);

    SaveFailureChoice ask();

private:
    std::vector<std::pair<QAbstractButton*, SaveFailureChoice>> buttons_;
};

}  // namespace harumo::qt
