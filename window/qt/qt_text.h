#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <string>
#include <string_view>

#include "store/slot_board.h"
#include "window/layout.h"

namespace harumo::qt {

// The window's behaviour speaks UTF-8, COLORREF and twips; Qt speaks QString, QColor and pixels.

inline QString toQString(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

inline std::string toUtf8(const QString& text) {
    return text.toUtf8().toStdString();
}

inline QColor toQColor(Colorref color) {
    const Rgb rgb = rgbOf(color);
    return QColor{rgb.red, rgb.green, rgb.blue};
}

inline QRect toRect(Place twips) {
    const Place pixels = toPixels(twips);
    return QRect{pixels.left, pixels.top, pixels.width, pixels.height};
}

}  // namespace harumo::qt
