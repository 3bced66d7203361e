#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "window/instance_claim.h"
#include "window/main_window.h"

class QLocalSocket;
class QLockFile;

namespace harumo::qt {

// One program per slot file. The first start holds a lock and listens on a local socket, both
// named after the slot file and kept in the user's own runtime folder; a later start on the same
// file finds the lock taken and asks the holder, through the socket, to show its window. The lock
// of a program that died is taken over, so a crash never blocks a start.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const std::filesystem::path& slotFile);
    ~SingleInstance() override;
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Decides before the slot file is read; may wait a few seconds for a program that is starting
    // or ending on the same file.
    ClaimOutcome claim();
    // What to do when a later start asks for the window; set before the event loop runs.
    void onShowRequest(std::function<ShowOutcome()> handler) { showRequest_ = std::move(handler); }
    // Tells the user, in a dialog, that the program running on the slot file does not answer.
    void tellNoAnswer() const;

private:
    ClaimOutcome listen();
    void acceptCallers();
    void answer(QLocalSocket& caller);

    std::filesystem::path slotFile_;
    QString socketPath_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer server_;
    std::function<ShowOutcome()> showRequest_;
};

}  // namespace harumo::qt
