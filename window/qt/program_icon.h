#pragma once

#include <QIcon>

namespace harumo::qt {

// The program's own picture, for the window and the tray.
QIcon programIcon();

}  // namespace harumo::qt
