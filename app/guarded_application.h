#pragma once

#include <QApplication>
#include <functional>
#include <string_view>

namespace harumo {

// An exception must not cross Qt's event loop, whose frames are not written for it. This one stops
// at the delivery of the event that raised it and is handed to the program, once.
class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv);

    void onHandlerFailure(std::function<void(std::string_view)> handler);
    bool failed() const { return failed_; }

    bool notify(QObject* receiver, QEvent* event) override;

private:
    void fail(std::string_view what);

    std::function<void(std::string_view)> handler_;
    bool failed_ = false;
};

}  // namespace harumo
