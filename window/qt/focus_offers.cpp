#include "window/qt/focus_offers.h"

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>
#include <utility>

#include "window/qt/xcb_connection.h"

namespace harumo::qt {

FocusOffers::FocusOffers(QWidget& window, std::function<void()> onOffer, QObject* parent)
    : QObject{parent}, window_{window}, onOffer_{std::move(onOffer)} {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr) {
        return;
    }
    // Answered by the first message to the window, long after the start has gone on.
    atoms_ = askAtoms(x11->connection(), "WM_PROTOCOLS", "WM_TAKE_FOCUS");
    QCoreApplication::instance()->installNativeEventFilter(this);
}

FocusOffers::~FocusOffers() {
    if (QCoreApplication* app = QCoreApplication::instance()) {
        app->removeNativeEventFilter(this);
    }
}

bool FocusOffers::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) != XCB_CLIENT_MESSAGE) {
        return false;
    }
    const auto* client = static_cast<const xcb_client_message_event_t*>(message);
    const xcb_atom_t takeFocus = atoms_[1];
    if (takeFocus != XCB_ATOM_NONE && client->type == atoms_[0] && client->format == 32 &&
        client->data.data32[0] == takeFocus &&
        client->window == static_cast<xcb_window_t>(window_.winId())) {
        onOffer_();
    }
    return false;  // Qt answers the offer, if the window accepts the focus by then
}

}  // namespace harumo::qt
