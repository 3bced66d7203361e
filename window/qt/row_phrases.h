#pragma once

#include <QCoreApplication>
#include <QString>

#include "store/board_history.h"
#include "window/row_menu.h"

namespace harumo::qt {

// The words of a row's menu and of the slot editor, in the user's language.
class RowPhrases {
    Q_DECLARE_TR_FUNCTIONS(RowPhrases)
public:
    static QString item(RowMenuItem item);
    static QString undo(const std::optional<StepName>& step);
    static QString redo(const std::optional<StepName>& step);
    static QString earlierTexts();
    static QString noEarlierTexts();
    static QString menuName(SlotIndex n);
    static QString editorTitle(SlotIndex n);
    static QString editorName(SlotIndex n);
    static QString ok();
    static QString cancel();

private:
    static QString stepName(const StepName& step);
};

}  // namespace harumo::qt
