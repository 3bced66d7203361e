#include "app/guarded_application.h"

#include <cstdio>
#include <exception>
#include <utility>

namespace harumo {

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication{argc, argv} {
}

void GuardedApplication::onHandlerFailure(std::function<void(std::string_view)> handler) {
    handler_ = std::move(handler);
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        fail(error.what());
    } catch (...) {
        fail("unknown error");
    }
    return false;
}

void GuardedApplication::fail(std::string_view what) {
    if (failed_) {
        return;
    }
    failed_ = true;
    try {
        if (handler_) {
            handler_(what);
        }
    } catch (...) {
        std::fputs("harumo: the slots could not be saved after an error\n", stderr);
        std::quick_exit(1);
    }
}

}  // namespace harumo
