#include "window/qt/tray_host_watch.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMetaObject>
#include <string>

#include "window/qt/xcb_connection.h"

// After Qt's headers: Xlib's macros would change what they say.
#include <X11/Xlib.h>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

namespace harumo::qt {

namespace {

QNativeInterface::QX11Application* x11() {
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
}

}  // namespace

TrayHostWatch::TrayHostWatch(QObject* parent) : QObject{parent} {
    QNativeInterface::QX11Application* native = x11();
    xcb_connection_t* connection = native != nullptr ? native->connection() : nullptr;
    if (connection == nullptr) {
        return;
    }
    const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(connection, &xcb_xfixes_id);
    if (xfixes == nullptr || xfixes->present == 0) {
        return;
    }
    // The extension answers a client only after it has said which version it speaks. Asked
    // before the atom, so that both answers come in one round trip at start.
    const xcb_xfixes_query_version_cookie_t asked = xcb_xfixes_query_version(connection, 5, 0);
    const int screen = native->display() != nullptr ? XDefaultScreen(native->display()) : 0;
    const xcb_window_t root = rootOf(connection, screen);
    const xcb_atom_t selection =
        internAtom(connection, "_NET_SYSTEM_TRAY_S" + std::to_string(screen));
    const auto version = owned(xcb_xfixes_query_version_reply(connection, asked, nullptr));
    if (!version || selection == XCB_ATOM_NONE || root == XCB_WINDOW_NONE) {
        return;
    }
    selection_ = selection;
    selectionNotify_ = static_cast<std::uint8_t>(xfixes->first_event + XCB_XFIXES_SELECTION_NOTIFY);
    xcb_xfixes_select_selection_input(connection, root, selection_,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    xcb_flush(connection);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

TrayHostWatch::~TrayHostWatch() {
    if (selection_ != 0 && QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
}

bool TrayHostWatch::nativeEventFilter(const QByteArray& eventType, void* message,
                                      qintptr* /*result*/) {
    if (eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) != selectionNotify_) {
        return false;
    }
    const auto* notify = static_cast<const xcb_xfixes_selection_notify_event_t*>(message);
    if (notify->selection != selection_) {
        return false;  // another selection, watched by someone else on this connection
    }
    // Acted on later, outside the dispatch of an X event.
    if (notify->owner == XCB_WINDOW_NONE) {
        QMetaObject::invokeMethod(this, &TrayHostWatch::hostGone, Qt::QueuedConnection);
    } else {
        QMetaObject::invokeMethod(this, &TrayHostWatch::hostStarted, Qt::QueuedConnection);
    }
    return false;
}

IconWindow iconWindowState(unsigned long long window) {
    QNativeInterface::QX11Application* native = x11();
    xcb_connection_t* connection = native != nullptr ? native->connection() : nullptr;
    if (connection == nullptr) {
        return IconWindow::Unknown;
    }
    const auto id = static_cast<xcb_window_t>(window);
    const auto attributes = owned(xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, id), nullptr));
    const auto tree =
        owned(xcb_query_tree_reply(connection, xcb_query_tree(connection, id), nullptr));
    if (!attributes || !tree) {
        return IconWindow::Unknown;
    }
    const bool viewable = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    return viewable && tree->parent != tree->root ? IconWindow::Embedded : IconWindow::NotEmbedded;
}

}  // namespace harumo::qt
