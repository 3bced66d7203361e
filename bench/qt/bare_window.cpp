// The start-up baselines: a window with harumo's flags, size and background. With --labels it
// also draws one Latin and one Japanese label, which is the least any window that shows slots
// must pay (the font system's start and a CJK font); without, it draws nothing and is shown for
// information only.
#include <QApplication>
#include <QPainter>
#include <QWidget>
#include <cstring>

namespace {

enum class Labels { None, LatinAndJapanese };

class BareWindow : public QWidget {
public:
    explicit BareWindow(Labels labels)
        : QWidget{nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint},
          labels_{labels} {
        setWindowTitle(QStringLiteral("bare window"));
        setFixedSize(183, 386);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter{this};
        painter.fillRect(rect(), QColor{128, 255, 128});
        switch (labels_) {
            case Labels::None:
                break;
            case Labels::LatinAndJapanese:
                painter.drawText(QPoint{2, 12}, QStringLiteral("C"));
                painter.drawText(QPoint{20, 12}, QStringLiteral("スロット 1"));
                break;
        }
    }

private:
    Labels labels_;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app{argc, argv};
    const bool labelled = argc > 1 && std::strcmp(argv[1], "--labels") == 0;
    BareWindow window{labelled ? Labels::LatinAndJapanese : Labels::None};
    window.show();
    return QApplication::exec();
}
