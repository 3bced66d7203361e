#pragma once

namespace harumo::qt {

// Qt takes a plain QWidget for a nameless filler. A screen reader is told instead that Form1 is
// a window and each Frame1 the group of one slot's buttons, Text2 the group around its editor.
void giveAccessibleRoles();

}  // namespace harumo::qt
