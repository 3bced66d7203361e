#include "window/qt/slot_editor_dialog.h"

#include <QDialogButtonBox>
#include <QKeySequence>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "window/qt/row_phrases.h"

namespace harumo::qt {

SlotEditorDialog::SlotEditorDialog(SlotIndex n, const QString& text, QWidget* parent)
    : QDialog{parent}, editor_{new QPlainTextEdit{this}} {
    setObjectName(QStringLiteral("SlotEditor"));
    setWindowTitle(RowPhrases::editorTitle(n));
    editor_->setObjectName(QStringLiteral("SlotEditorText"));
    editor_->setAccessibleName(RowPhrases::editorName(n));
    // Lines of a text that long are not wrapped: laying out a wrapped megabyte line at every
    // keystroke is what makes a large slot slow to edit.
    editor_->setLineWrapMode(QPlainTextEdit::NoWrap);
    editor_->setTabChangesFocus(false);
    editor_->setPlainText(text);
    auto* buttons = new QDialogButtonBox{this};
    QPushButton* ok = buttons->addButton(RowPhrases::ok(), QDialogButtonBox::AcceptRole);
    buttons->addButton(RowPhrases::cancel(), QDialogButtonBox::RejectRole);
    // Return belongs to the editor, for a new line; only Ctrl+Return is the OK button's.
    ok->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    for (const QKeySequence& keys :
         {QKeySequence{Qt::CTRL | Qt::Key_Return}, QKeySequence{Qt::CTRL | Qt::Key_Enter}}) {
        auto* shortcut = new QShortcut{keys, this};
        connect(shortcut, &QShortcut::activated, this, &QDialog::accept);
    }
    auto* layout = new QVBoxLayout{this};
    layout->addWidget(editor_);
    layout->addWidget(buttons);
    resize(520, 360);
    editor_->setFocus(Qt::OtherFocusReason);
}

std::optional<QString> SlotEditorDialog::ask() {
    if (exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return editor_->toPlainText();
}

}  // namespace harumo::qt
