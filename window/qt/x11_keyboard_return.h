#pragma once

#include <QObject>
#include <QTimer>
#include <cstdint>

#include "window/desktop_key.h"

namespace harumo::qt {

// Where the keyboard was before the desktop key brought the window, and the way back there: the
// window manager's active window (or, without one, the X input focus) is remembered, activated
// again, and sent Ctrl+V through XTest once it has the keyboard.
class X11KeyboardReturn : public QObject {
    Q_OBJECT
public:
    explicit X11KeyboardReturn(QObject* parent);

    KeyboardHolder remember(std::uint32_t ownWindow);
    // The window takes the keyboard at the user's key press, as a pager would ask for it.
    void activate(std::uint32_t window, std::uint32_t time);
    void giveBack(std::uint32_t time);
    // Waits for the program remembered to have the keyboard and for the modifiers to be let go.
    // Gives up, sending nothing, when that takes longer than a few seconds.
    void pasteWhenBack(std::uint32_t ownWindow);

private:
    bool backThere() const;
    void tryPaste();

    std::uint32_t remembered_ = 0;
    bool byWindowManager_ = false;  // remembered_ is the window manager's active window
    std::uint32_t ownWindow_ = 0;
    QTimer wait_;
    int triesLeft_ = 0;
};

}  // namespace harumo::qt
