#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <functional>

#include "window/qt/xcb_connection.h"

class QWidget;

namespace harumo::qt {

// The window manager offers a window that does not take the keyboard focus by itself the focus
// (WM_TAKE_FOCUS) when the user clicks its title bar, or a button in it, or switches to it from
// the keyboard. This hears the offers for one window and asks whether to take them, before Qt,
// which takes exactly those that find the window accepting the focus, sees them. X11 only.
class FocusOffers : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    FocusOffers(QWidget& window, std::function<void()> onOffer, QObject* parent);
    ~FocusOffers() override;
    FocusOffers(const FocusOffers&) = delete;
    FocusOffers& operator=(const FocusOffers&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    QWidget& window_;
    std::function<void()> onOffer_;
    AskedAtoms atoms_;  // WM_PROTOCOLS, WM_TAKE_FOCUS
};

}  // namespace harumo::qt
