#include "window/qt/program_icon.h"

#include <QString>

namespace harumo::qt {

QIcon programIcon() {
    QIcon icon;
    for (const int size : {16, 32, 48, 256}) {
        icon.addFile(QStringLiteral(":/harumo/icons/harumo-%1.png").arg(size), QSize{size, size});
    }
    return icon;
}

}  // namespace harumo::qt
