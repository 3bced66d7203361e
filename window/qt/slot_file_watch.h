#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>

namespace harumo::qt {

// Tells when another program may have changed the slot file: its folder sees a file renamed
// over it, made or removed; the file itself sees a write in place. The file is watched again
// each time, since a watch stays with the file that a rename took away.
class SlotFileWatch : public QObject {
    Q_OBJECT
public:
    explicit SlotFileWatch(QObject* parent);

    void watch(const QString& file);

signals:
    void touched();

private:
    void onChange();
    void watchFile();

    QFileSystemWatcher watcher_;
    QString file_;
};

}  // namespace harumo::qt
