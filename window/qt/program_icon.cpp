#include "window/qt/program_icon.h"

#include <QString>

namespace harumo::qt {

QIcon programIcon() {
    // Every size given here is decoded at start for the window manager; a title bar and a tray
    // never show more than 48 pixels, and the 256-pixel picture cost as much as a row of buttons.
    QIcon icon;
    for (const int size : {16, 32, 48}) {
        icon.addFile(QStringLiteral(":/harumo/icons/harumo-%1.png").arg(size), QSize{size, size});
    }
    return icon;
}

}  // namespace harumo::qt
