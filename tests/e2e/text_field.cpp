// A small text field of the tests' own, to paste into: it writes what it holds to the file named
// on its command line at every change, so that a test reads it without asking the window.
#include <QApplication>
#include <QFile>
#include <QLineEdit>

int main(int argc, char** argv) {
    QApplication application{argc, argv};
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() < 2) {
        return 2;
    }
    const QString path = arguments.at(1);
    QLineEdit field;
    field.setWindowTitle(QStringLiteral("text field"));
    field.setMinimumWidth(300);
    QObject::connect(&field, &QLineEdit::textChanged, [&path](const QString& text) {
        QFile file{path + QStringLiteral(".new")};
        if (file.open(QIODevice::WriteOnly)) {
            file.write(text.toUtf8());
            file.close();
            QFile::remove(path);
            file.rename(path);
        }
    });
    field.move(900, 300);
    field.show();
    return QApplication::exec();
}
