#include "window/qt/program_icon.h"

#include <QImage>
#include <QPixmap>

#include "window/qt/program_icon_pixels.h"

namespace harumo::qt {

namespace {

// The pixels are decoded from the PNGs when the program is built: asking an image decoder at
// start would have Qt load every image plugin to learn who reads the file, which cost as much
// as the rest of the icon.
QPixmap pixmapOf(const unsigned char* rgba, int size) {
    const QImage image{rgba, size, size, 4 * size, QImage::Format_RGBA8888};
    return QPixmap::fromImage(image);
}

}  // namespace

QIcon programIcon() {
    // A title bar and a tray never show more than 48 pixels; every size here is sent to the
    // window manager at start. 22 and 24 are the trays' usual sizes, drawn for them rather than
    // scaled from 32, which blurs the slots' lines.
    using namespace icon_pixels;
    QIcon icon;
    icon.addPixmap(pixmapOf(ICON_16, ICON_16_SIZE));
    icon.addPixmap(pixmapOf(ICON_22, ICON_22_SIZE));
    icon.addPixmap(pixmapOf(ICON_24, ICON_24_SIZE));
    icon.addPixmap(pixmapOf(ICON_32, ICON_32_SIZE));
    icon.addPixmap(pixmapOf(ICON_48, ICON_48_SIZE));
    return icon;
}

}  // namespace harumo::qt
