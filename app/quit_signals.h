#pragma once

#include <QObject>

#include "store/result.h"

class QSocketNotifier;

namespace harumo {

// SIGTERM, SIGINT and SIGHUP, delivered as a signal of the event loop rather than inside the
// handler, where almost nothing may be done: the handler only writes to a pipe that the loop reads.
class QuitSignals : public QObject {
    Q_OBJECT
public:
    explicit QuitSignals(QObject* parent);
    ~QuitSignals() override;

    Result listen();

signals:
    void received();

private:
    void drain();

    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace harumo
