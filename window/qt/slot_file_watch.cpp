#include "window/qt/slot_file_watch.h"

#include <QFileInfo>

namespace harumo::qt {

SlotFileWatch::SlotFileWatch(QObject* parent) : QObject{parent} {
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &SlotFileWatch::onChange);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &SlotFileWatch::onChange);
}

void SlotFileWatch::watch(const QString& file) {
    file_ = file;
    watcher_.addPath(QFileInfo{file}.absolutePath());
    watchFile();
}

void SlotFileWatch::onChange() {
    watchFile();
    emit touched();
}

void SlotFileWatch::watchFile() {
    if (!watcher_.files().contains(file_) && QFileInfo::exists(file_)) {
        watcher_.addPath(file_);
    }
}

}  // namespace harumo::qt
