#include "window/qt/load_failure_dialog.h"

#include <QAbstractButton>
#include <QEvent>
#include <QPushButton>

#include "window/qt/side_note.h"

namespace harumo::qt {

LoadFailureDialog::LoadFailureDialog(const QString& path, const QString& reason, QWidget* parent)
    : WholeTitleBox{parent},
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

void LoadFailureDialog::standBeside(const QRect& window) {
    window_ = window;
}

LoadFailureChoice LoadFailureDialog::ask() {
    exec();
    return clickedButton() == tryAgain_ ? LoadFailureChoice::TryAgain
                                        : LoadFailureChoice::GoOnEmpty;
}

bool LoadFailureDialog::event(QEvent* event) {
    const bool handled = WholeTitleBox::event(event);
    // Placed once it has its size, and again once the desktop has framed it: the frame is what
    // tells how wide the window's frame will be.
    if (window_ && (event->type() == QEvent::Show || (!framed_ && framed()))) {
        framed_ = framed();
        placeBesideWindow();
    }
    return handled;
}

// While the desktop frames it, Qt may see a frame of any size for a moment.
bool LoadFailureDialog::framed() const {
    const QRect outer = frameGeometry();
    return outer != geometry() && outer.contains(geometry());
}

void LoadFailureDialog::placeBesideWindow() {
    if (screen() == nullptr) {
        return;
    }
    // The desktop frames the window as it frames this question.
    const QRect outer = frameGeometry();
    const QRect inner = geometry();
    const QMargins frame{inner.left() - outer.left(), inner.top() - outer.top(),
                         outer.right() - inner.right(), outer.bottom() - inner.bottom()};
    placeBeside(*this, QRect{window_->topLeft(), window_->size().grownBy(frame)}, *screen());
}

}  // namespace harumo::qt
