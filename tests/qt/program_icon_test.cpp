// The icon built into the program is the drawing in assets/icons, pixel for pixel (compared as
// the screen gets them, with the colours premultiplied by their opacity).
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QString>

#include "window/qt/program_icon.h"

namespace {

TEST(ProgramIcon, EverySizeIsThePngDrawing) {
    int argc = 1;
    char name[] = "program_icon_test";
    char* argv[] = {name, nullptr};
    const QGuiApplication app{argc, argv};
    const QIcon icon = harumo::qt::programIcon();
    for (const int size : {16, 22, 24, 32, 48}) {
        SCOPED_TRACE(size);
        const QImage drawing =
            QImage{QStringLiteral(HARUMO_ICON_FOLDER "/harumo-%1.png").arg(size)}.convertToFormat(
                QImage::Format_ARGB32_Premultiplied);
        ASSERT_FALSE(drawing.isNull());
        const QImage shown = icon.pixmap(QSize{size, size})
                                 .toImage()
                                 .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(shown, drawing);
    }
}

}  // namespace
