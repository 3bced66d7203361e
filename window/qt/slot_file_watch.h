#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QStringList>

namespace harumo::qt {

// Tells when another program may have changed the slot file or its history: the folder sees a
// file renamed over one, made or removed; the file itself sees a write in place. Each file is
// watched again each time, since a watch stays with the file that a rename took away.
class SlotFileWatch : public QObject {
    Q_OBJECT
public:
    explicit SlotFileWatch(QObject* parent);

    void watch(const QString& file);  // one more file, beside those watched already

signals:
    void touched();

private:
    void onChange();
    void watchFiles();

    QFileSystemWatcher watcher_;
    QStringList files_;
};

}  // namespace harumo::qt
