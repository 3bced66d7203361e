#pragma once

#include <QPoint>
#include <optional>

#include "window/row_menu.h"
#include "window/slot_preview.h"

class QWidget;

namespace harumo::qt {

// Shows a row's menu at a place on the screen until the user chooses or closes it.
std::optional<RowMenuChoice> runRowMenuPopup(const RowMenu& menu, QPoint at, QWidget* parent,
                                             const PreviewPhrases& phrases);

}  // namespace harumo::qt
