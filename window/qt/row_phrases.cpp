#include "window/qt/row_phrases.h"

namespace harumo::qt {

namespace {

QString slotNumber(SlotIndex n) {
    return QString::number(n + 1);
}

}  // namespace

QString RowPhrases::item(RowMenuItem item) {
    switch (item) {
        case RowMenuItem::Edit:
            return tr("&Edit…");
        case RowMenuItem::Clear:
            return tr("&Clear");
        case RowMenuItem::Undo:
        case RowMenuItem::Redo:
        case RowMenuItem::BringBack:
            return {};
        case RowMenuItem::MoveUp:
            return tr("Move u&p");
        case RowMenuItem::MoveDown:
            return tr("Move &down");
        case RowMenuItem::Unlock:
            return tr("U&nlock");
        case RowMenuItem::LockRed:
            return tr("&Lock: red");
        case RowMenuItem::LockGreen:
            return tr("Lock: &green");
        case RowMenuItem::Forget:
            return tr("&Forget earlier texts");
    }
    return {};
}

QString RowPhrases::stepName(const StepName& step) {
    const QString slot = slotNumber(step.slot);
    switch (step.kind) {
        case ChangeKind::Paste:
            return tr("paste into slot %1").arg(slot);
        case ChangeKind::Edit:
            return tr("edit of slot %1").arg(slot);
        case ChangeKind::Clear:
            return tr("clearing of slot %1").arg(slot);
        case ChangeKind::Drop:
            return tr("drop onto slot %1").arg(slot);
        case ChangeKind::Move:
            return tr("move of slot %1").arg(slot);
        case ChangeKind::Lock:
            return tr("lock of slot %1").arg(slot);
        case ChangeKind::BringBack:
            return tr("bringing back into slot %1").arg(slot);
        case ChangeKind::Outside:
            return tr("change from another program");
    }
    return {};
}

QString RowPhrases::undo(const std::optional<StepName>& step) {
    return step ? tr("&Undo %1").arg(stepName(*step)) : tr("&Undo");
}

QString RowPhrases::redo(const std::optional<StepName>& step) {
    return step ? tr("&Redo %1").arg(stepName(*step)) : tr("&Redo");
}

QString RowPhrases::earlierTexts() {
    return tr("Earlier &texts");
}

QString RowPhrases::noEarlierTexts() {
    return tr("(none)");
}

QString RowPhrases::menuName(SlotIndex n) {
    return tr("Slot %1").arg(slotNumber(n));
}

QString RowPhrases::editorTitle(SlotIndex n) {
    return tr("Edit slot %1").arg(slotNumber(n));
}

QString RowPhrases::editorName(SlotIndex n) {
    return tr("Text of slot %1").arg(slotNumber(n));
}

QString RowPhrases::ok() {
    return tr("OK");
}

QString RowPhrases::cancel() {
    return tr("Cancel");
}

}  // namespace harumo::qt
