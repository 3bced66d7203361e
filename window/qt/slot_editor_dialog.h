#pragma once

#include <QDialog>
#include <QString>
#include <optional>

#include "store/slot_board.h"

class QPlainTextEdit;

namespace harumo::qt {

// The window that edits a slot's whole text: Return types a line break, Ctrl+Return or OK puts the
// text into the slot, Escape or Cancel leaves it alone.
class SlotEditorDialog : public QDialog {
    Q_OBJECT
public:
    SlotEditorDialog(SlotIndex n, const QString& text, QWidget* parent);

    // The edited text, or nothing when the edit was cancelled.
    std::optional<QString> ask();

private:
    QPlainTextEdit* editor_;
};

}  // namespace harumo::qt
