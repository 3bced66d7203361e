#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <cstdint>
#include <vector>

#include "window/desktop_key.h"

namespace harumo::qt {

// The desktop key on X11: a passive grab of the chord on the root window, for every state of
// Num Lock and Caps Lock, so that the key reaches this program whichever has the keyboard.
class X11DesktopKey : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit X11DesktopKey(QObject* parent);
    ~X11DesktopKey() override;

    KeyGrab grab(const KeyChord& chord);
    // The server time of the last press: what the window manager wants with a request for focus
    // made on its behalf.
    std::uint32_t lastPressTime() const { return lastPress_; }

signals:
    void pressed();

protected:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    void ungrab();

    std::uint8_t keycode_ = 0;
    std::uint16_t modifiers_ = 0;
    std::uint16_t lockMask_ = 0;  // Caps Lock and Num Lock, which the press may carry as well
    std::uint32_t root_ = 0;
    std::vector<std::uint16_t> grabbed_;
    std::uint32_t lastPress_ = 0;
};

}  // namespace harumo::qt
