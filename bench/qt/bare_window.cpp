// The start-up baseline: a window with harumo's flags, size and background and nothing in it.
// With --letter it also draws one letter, which is what any text costs: the font system's start.
#include <QApplication>
#include <QPainter>
#include <QWidget>
#include <cstring>

namespace {

class BareWindow : public QWidget {
public:
    explicit BareWindow(bool letter)
        : QWidget{nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint},
          letter_{letter} {
        setWindowTitle(QStringLiteral("bare window"));
        setFixedSize(183, 386);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter{this};
        painter.fillRect(rect(), QColor{128, 255, 128});
        if (letter_) {
            painter.drawText(QPoint{2, 12}, QStringLiteral("C"));
        }
    }

private:
    bool letter_;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app{argc, argv};
    BareWindow window{argc > 1 && std::strcmp(argv[1], "--letter") == 0};
    window.show();
    return QApplication::exec();
}
