// Another program for the end-to-end tests: a Qt window that drags a text out, or takes one in.
//
//   drag_peer source TEXT   a window whose left-button drag carries TEXT as plain text
//   drag_peer target        a window that prints the plain text of each drop on a line of its
//                           own, and "nothing" for a drop without text
#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QWidget>
#include <cstdio>

namespace {

class Source : public QWidget {
public:
    explicit Source(QString text) : text_{std::move(text)} {}

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) {
            return;
        }
        auto* data = new QMimeData;
        data->setText(text_);
        auto* drag = new QDrag{this};
        drag->setMimeData(data);
        const Qt::DropAction done = drag->exec(Qt::CopyAction);
        std::printf("%s\n", done == Qt::CopyAction ? "copied" : "refused");
        std::fflush(stdout);
    }

private:
    QString text_;
};

class Target : public QWidget {
public:
    Target() { setAcceptDrops(true); }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override { event->acceptProposedAction(); }
    void dropEvent(QDropEvent* event) override {
        const QMimeData* data = event->mimeData();
        std::printf("%s\n",
                    data->hasText() ? data->text().toUtf8().toHex().constData() : "nothing");
        std::fflush(stdout);
        event->acceptProposedAction();
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app{argc, argv};
    const QStringList args = QApplication::arguments();
    QWidget* window = nullptr;
    if (args.value(1) == QStringLiteral("source")) {
        window = new Source{args.value(2)};
    } else {
        window = new Target;
    }
    window->setWindowTitle(QStringLiteral("drag peer ") + args.value(1));
    window->setGeometry(700, 100, 200, 120);
    window->show();
    return QApplication::exec();
}
