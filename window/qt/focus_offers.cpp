#include "window/qt/focus_offers.h"

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <utility>

namespace harumo::qt {

namespace {

xcb_atom_t atom(xcb_connection_t* connection, std::string_view name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data());
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply{
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free};
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

}  // namespace

FocusOffers::FocusOffers(QWidget& window, std::function<void()> onOffer, QObject* parent)
    : QObject{parent}, window_{window}, onOffer_{std::move(onOffer)} {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr) {
        return;
    }
    protocols_ = atom(x11->connection(), "WM_PROTOCOLS");
    takeFocus_ = atom(x11->connection(), "WM_TAKE_FOCUS");
    QCoreApplication::instance()->installNativeEventFilter(this);
}

FocusOffers::~FocusOffers() {
    if (QCoreApplication* app = QCoreApplication::instance()) {
        app->removeNativeEventFilter(this);
    }
}

bool FocusOffers::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t" || takeFocus_ == XCB_ATOM_NONE) {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) != XCB_CLIENT_MESSAGE) {
        return false;
    }
    const auto* client = static_cast<const xcb_client_message_event_t*>(message);
    if (client->type == protocols_ && client->format == 32 &&
        client->data.data32[0] == takeFocus_ &&
        client->window == static_cast<xcb_window_t>(window_.winId())) {
        onOffer_();
    }
    return false;  // Qt answers the offer, if the window accepts the focus by then
}

}  // namespace harumo::qt
