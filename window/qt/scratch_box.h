#pragma once

#include <QAbstractScrollArea>

class QPlainTextEdit;

namespace harumo::qt {

// Text2, the scratch pad. A text editor costs the start more than all twenty rows together,
// and most sessions never type into it: until its first use it is an empty scroll area with
// the editor's frame, base and scroll bars, and the editor takes its place at the first click,
// keyboard focus or activation of the window. A screen reader finds the editor from the start.
class ScratchBox : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit ScratchBox(QWidget* parent);

    // The editor, made now if it was not yet.
    QPlainTextEdit& editor();
    bool hasEditor() const { return editor_ != nullptr; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    QPlainTextEdit* editor_ = nullptr;
};

}  // namespace harumo::qt
