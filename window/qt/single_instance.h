#pragma once

#include <QObject>
#include <QString>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "window/instance_claim.h"
#include "window/main_window.h"
#include "window/qt/socket_fd.h"

namespace harumo::qt {

class SameUserListener;

// One program per slot file. The first start binds a socket in the abstract namespace named
// after the slot file and the user, which only one process can hold and which the system drops
// with the process, so a crash never blocks a start and no file or folder can be put in its way.
// A later start on the same file finds the name taken and asks the holder, once the system has
// vouched that the holder is the same user, to show its window. While the holder closes, it
// holds a second name beside the first, so that a later start waits for the end.
class SingleInstance : public QObject, public ClosingNotice {
    Q_OBJECT
public:
    explicit SingleInstance(const std::filesystem::path& slotFile);
    ~SingleInstance() override;
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Decides before the slot file is read; may wait a few seconds for a program that is starting
    // on the same file, and as long as one that is ending takes.
    ClaimOutcome claim();
    // What to do when a later start asks for the window; set before the event loop runs.
    void onShowRequest(std::function<ShowOutcome()> handler) { showRequest_ = std::move(handler); }
    // Tells the user, in a dialog, that the program running on the slot file does not answer.
    void tellNoAnswer() const;
    // Tells the user, in one line, why this start ends without opening the slots.
    void tellRefused(const std::string& reason) const;

    void closingBegun() override;
    void closingCalledOff() override;

private:
    ClaimStep askToShow(ClaimPatience& patience) const;
    ClaimOutcome listen(SocketFd listening);
    ClaimOutcome refused(const std::string& why) const;
    std::optional<std::string> answer(std::string_view request) const;

    std::filesystem::path slotFile_;
    std::string name_;                            // in the abstract namespace
    std::unique_ptr<SameUserListener> listener_;  // once this start holds the name
    SocketFd closing_;
    std::function<ShowOutcome()> showRequest_;
};

}  // namespace harumo::qt
