#pragma once

#include <QRect>
#include <QString>

#include <optional>

#include "window/qt/whole_title_box.h"
#include "window/window_ui.h"

namespace harumo::qt {

// Shown at start when the slot file exists but cannot be read: which file, why, and that it is
// left alone; the user tries again or goes on with empty slots.
class LoadFailureDialog : public WholeTitleBox {
    Q_OBJECT
public:
    LoadFailureDialog(const QString& path, const QString& reason, QWidget* parent);

    // The question stands beside the window, which has not shown yet: window holds the corner
    // of the frame it will appear in, and its size without that frame.
    void standBeside(const QRect& window);
    LoadFailureChoice ask();

protected:
    bool event(QEvent* event) override;

private:
    bool framed() const;
    void placeBesideWindow();

    QAbstractButton* tryAgain_;
    QAbstractButton* goOn_;
    std::optional<QRect> window_;
    bool framed_ = false;
};

}  // namespace harumo::qt
