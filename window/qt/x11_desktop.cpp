#include "window/qt/x11_desktop.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>

#include "window/qt/xcb_connection.h"

namespace harumo::qt {

namespace {

xcb_connection_t* xcbConnection() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

bool hasAtom(xcb_get_property_reply_t* reply, xcb_atom_t wanted) {
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
    const int count = xcb_get_property_value_length(reply) / static_cast<int>(sizeof(xcb_atom_t));
    for (int i = 0; i < count; ++i) {
        if (atoms[i] == wanted) {
            return true;
        }
    }
    return false;
}

}  // namespace

TaskbarExclusion::TaskbarExclusion()
    : atoms_{askAtoms(xcbConnection(), "_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR")} {
}

void TaskbarExclusion::apply(QWidget& window) {
    xcb_connection_t* connection = xcbConnection();
    const xcb_atom_t state = atoms_[0];
    const xcb_atom_t skipTaskbar = atoms_[1];
    if (connection == nullptr || state == XCB_ATOM_NONE || skipTaskbar == XCB_ATOM_NONE) {
        return;
    }
    const auto id = static_cast<xcb_window_t>(window.winId());
    // A window never shown or hidden yet carries no state but those this call gives it; one
    // shown before may still carry this one, and is asked.
    if (window.testAttribute(Qt::WA_WState_ExplicitShowHide)) {
        const xcb_get_property_cookie_t cookie =
            xcb_get_property(connection, 0, id, state, XCB_ATOM_ATOM, 0, 1024);
        const auto current = owned(xcb_get_property_reply(connection, cookie, nullptr));
        if (current && hasAtom(current.get(), skipTaskbar)) {
            return;
        }
    }
    // Appending keeps whatever states Qt has already written.
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, id, state, XCB_ATOM_ATOM, 32, 1,
                        &skipTaskbar);
    xcb_flush(connection);
}

std::optional<QPoint> frameOrigin(const QWidget& window) {
    xcb_connection_t* connection = xcbConnection();
    // A window manager frames only a window that is shown: until then the window stands where
    // the program put it, which Qt knows without asking the server.
    if (connection == nullptr || !window.testAttribute(Qt::WA_WState_Created) ||
        !window.isVisible() || window.devicePixelRatioF() != 1.0) {
        return std::nullopt;
    }
    // The frame is the window's last ancestor below the root; a window manager's frame may
    // itself sit inside another of its windows, so the walk goes on up to the root.
    auto outer = static_cast<xcb_window_t>(window.winId());
    for (int depth = 0; depth < 8; ++depth) {
        const auto tree =
            owned(xcb_query_tree_reply(connection, xcb_query_tree(connection, outer), nullptr));
        if (!tree) {
            return std::nullopt;
        }
        if (tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE) {
            const auto geometry = owned(
                xcb_get_geometry_reply(connection, xcb_get_geometry(connection, outer), nullptr));
            if (!geometry) {
                return std::nullopt;
            }
            return QPoint{geometry->x, geometry->y};
        }
        outer = tree->parent;
    }
    return std::nullopt;
}

}  // namespace harumo::qt
