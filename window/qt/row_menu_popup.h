#pragma once

#include <QPoint>
#include <optional>

#include "window/row_menu.h"

class QWidget;

namespace harumo::qt {

// Shows a row's menu at a place on the screen until the user chooses or closes it.
std::optional<RowMenuChoice> runRowMenuPopup(const RowMenu& menu, QPoint at, QWidget* parent);

}  // namespace harumo::qt
