#pragma once

#include <QMessageBox>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace harumo::qt {

// A note beside the window that stops nobody: no question, and the keyboard stays with the
// program the user works in. Closed with its one button, whenever the user likes.
void setUpSideNote(QMessageBox& note);

// A note about the window goes beside it rather than over its rows, which stay in reach; on the
// side with room. A window in the tray leaves it where the desktop puts it.
void placeBesideOwner(QWidget& note);
// The same beside a window framed at that place on that screen, shown or not.
void placeBeside(QWidget& note, const QRect& windowFrame, const QScreen& screen);

}  // namespace harumo::qt
