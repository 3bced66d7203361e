#include "window/qt/slot_file_watch.h"

#include <QFileInfo>

namespace harumo::qt {

SlotFileWatch::SlotFileWatch(QObject* parent) : QObject{parent} {
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &SlotFileWatch::onChange);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &SlotFileWatch::onChange);
}

void SlotFileWatch::watch(const QString& file) {
    files_.append(file);
    const QString folder = QFileInfo{file}.absolutePath();
    if (!watcher_.directories().contains(folder)) {
        watcher_.addPath(folder);
    }
    watchFiles();
}

void SlotFileWatch::onChange() {
    watchFiles();
    emit touched();
}

void SlotFileWatch::watchFiles() {
    const QStringList watched = watcher_.files();
    for (const QString& file : files_) {
        if (!watched.contains(file) && QFileInfo::exists(file)) {
            watcher_.addPath(file);
        }
    }
}

}  // namespace harumo::qt
