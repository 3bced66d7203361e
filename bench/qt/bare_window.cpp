// The start-up baseline: a window with harumo's flags, size and background and nothing in it.
#include <QApplication>
#include <QPalette>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app{argc, argv};
    QWidget window{nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint};
    window.setWindowTitle(QStringLiteral("bare window"));
    window.setFixedSize(183, 386);
    QPalette background = window.palette();
    background.setColor(QPalette::Window, QColor{128, 255, 128});
    window.setPalette(background);
    window.setAutoFillBackground(true);
    window.show();
    return QApplication::exec();
}
