#include "window/qt/clash_note.h"

#include <QStringList>

#include "window/qt/side_note.h"

namespace harumo::qt {

ClashNote::ClashNote(QWidget* parent) : WholeTitleBox{parent} {
    setObjectName(QStringLiteral("ClashNote"));
    setWindowTitle(tr("Harumo: changed in two places"));
    setIcon(QMessageBox::Information);
    setUpSideNote(*this);
}

void ClashNote::say(const std::vector<SlotIndex>& rows) {
    QStringList numbers;
    for (const SlotIndex n : rows) {
        numbers << QString::number(n + 1);
    }
    setText(tr("Another program changed the slot file while these slots were changed here: %1.")
                .arg(numbers.join(QStringLiteral(", "))));
    setInformativeText(
        tr("The texts from here stay in the slots; the other program's texts are among each "
           "slot's earlier texts."));
    show();
    placeBesideOwner(*this);
}

}  // namespace harumo::qt
