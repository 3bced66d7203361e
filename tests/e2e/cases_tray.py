"""The window never gets lost in the tray: a tray host that ends while the window is hidden, a
tray that takes the icon and never shows it, and a minimise from the window manager all leave
the window where a person can reach it."""

import ctypes
import time

import desktop as desktop_module
from harumo_e2e import GREY, RED, check, hide_into_tray
from desktop import wait_until

# The program gives a tray two seconds to show its icon; time enough on a loaded machine.
ICON_GRACE_TIMEOUT = 15


def settled_icon(desktop):
    """The one tray icon once the tray has laid it out: a tray moves an icon it has just taken
    in, and may first place it beyond the screen's edge."""
    seen = []

    def settled():
        icons = desktop.tray_icons()
        seen.append(icons[0] if len(icons) == 1 else None)
        return seen[-1] is not None and seen[-2:] == [seen[-1]] * 2 and \
            seen[-1][1] + seen[-1][3] <= desktop.geometry(desktop.x.root)[2]

    wait_until(settled, "one icon in the tray, in its place")
    return seen[-1]


def restore_from_tray(desktop, harumo):
    _, x, y, width, height = settled_icon(desktop)
    desktop.pointer_rest(x + width // 2, y + height // 2)
    wait_until(lambda: desktop.viewable(harumo.window), "the window back from the tray")
    wait_until(lambda: desktop.tray_icons() == [], "the icon to go")
    desktop.move(0, 0)


def shown_without_taskbar_button(state):
    return {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_ABOVE"} <= state and \
        "_NET_WM_STATE_HIDDEN" not in state


class PropertyChanges:
    """Counts the changes of one property of a window from now on, on a connection of the test's
    own: a minimise undone at once may be over before anyone could look at the window."""

    PROPERTY_NOTIFY = 28
    PROPERTY_CHANGE_MASK = 1 << 22

    def __init__(self, desktop, window, name):
        self._xlib = xlib = desktop_module._load_xlib()
        self._display = xlib.XOpenDisplay(desktop.display_name.encode())
        self._atom = xlib.XInternAtom(self._display, name.encode(), 0)
        xlib.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        xlib.XPending.argtypes = [ctypes.c_void_p]
        xlib.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(desktop_module._XEvent)]
        xlib.XSelectInput(self._display, window, self.PROPERTY_CHANGE_MASK)
        xlib.XSync(self._display, 0)  # watched from here on
        self._count = 0

    def count(self):
        self._xlib.XSync(self._display, 0)
        event = desktop_module._XEvent()
        while self._xlib.XPending(self._display):
            self._xlib.XNextEvent(self._display, ctypes.byref(event))
            # A PropertyNotify's atom sits where a ClientMessage keeps its type.
            if event.xclient.type == self.PROPERTY_NOTIFY and \
                    event.xclient.message_type == self._atom:
                self._count += 1
        return self._count

    def close(self):
        self._xlib.XCloseDisplay(self._display)


def case_tray_host_ends_while_hidden(ctx):
    """The tray host ends while the window is in it: the window comes back as it was; hidden
    again into a tray started anew, it comes back from there as ever."""
    with ctx.desktop() as desktop:
        harumo = ctx.start(desktop)
        harumo.click("ComC", 4)
        harumo.wait_row_colour(4, RED)
        hide_into_tray(harumo, desktop)
        desktop.move(0, 0)
        desktop.stop_tray()
        wait_until(lambda: desktop.viewable(harumo.window), "the window back without its tray")
        harumo.wait_row_colour(4, RED)  # painted again, as it was
        wait_until(lambda: shown_without_taskbar_button(desktop.wm_state(harumo.window)),
                   "shown, above, without a taskbar button")
        desktop.restart_tray()
        hide_into_tray(harumo, desktop)
        restore_from_tray(desktop, harumo)
        harumo.close_box()
        check(harumo.wait_exit() == 0, "exit code")


def case_tray_never_shows_icon(ctx):
    """A tray that takes the icon and never shows it: the window comes back by itself."""
    with ctx.desktop(tray=False) as desktop:
        desktop.x.hold_selection_silently("_NET_SYSTEM_TRAY_S0")
        harumo = ctx.start(desktop)
        harumo.click("Command2")
        wait_until(lambda: not desktop.viewable(harumo.window), "the window to hide")
        hidden = time.monotonic()
        wait_until(lambda: desktop.viewable(harumo.window), "the window back by itself",
                   ICON_GRACE_TIMEOUT)
        check(time.monotonic() - hidden >= 1.5, "the window came back before the tray had time")
        harumo.close_box()
        check(harumo.wait_exit() == 0, "exit code")


def case_minimise_goes_into_tray(ctx):
    """Under openbox, which offers a minimise button, a minimised window goes into the tray as
    by the thin button, and comes back from the icon shown and above the others; without a
    tray, the minimise is undone."""
    for tray in (True, False):
        with ctx.desktop(tray=tray, window_manager=True) as desktop:
            harumo = ctx.start(desktop, ctx.folder(f"program-{tray}"))
            harumo.settle()  # the window manager has placed the window by now
            harumo.click("ComC", 1)
            harumo.wait_row_colour(1, RED)
            states = PropertyChanges(desktop, harumo.window, "WM_STATE")
            desktop.minimise(harumo.window)
            if tray:
                wait_until(desktop.tray_icons, "the tray icon")
                # The minimise is undone just before the window is hidden, so for a moment after
                # the icon appears the window may be mapped again.
                wait_until(lambda: not desktop.viewable(harumo.window),
                           "the minimised window to leave the screen")
                restore_from_tray(desktop, harumo)
            else:
                # Iconic, then normal again.
                wait_until(lambda: states.count() >= 2, "the window minimised, then back")
                wait_until(lambda: desktop.viewable(harumo.window), "the window on the screen")
            # The window manager gives a window that is mapped again its states a moment later.
            wait_until(lambda: shown_without_taskbar_button(desktop.wm_state(harumo.window)),
                       f"{tray=}: shown, above, without a taskbar button")
            states.close()
            harumo.wait_row_colour(1, RED)  # painted again, as it was
            check(harumo.row_colour(2) == GREY, f"{tray=}: row 2 changed")
            harumo.close_box()
            check(harumo.wait_exit() == 0, f"{tray=}: exit code")


def case_tray_menu_shows_and_quits(ctx):
    """A right click on the icon opens its menu and leaves the window in the tray: Show brings
    the window back, Quit saves and ends the program as the close box does."""
    with ctx.desktop() as desktop:
        harumo = ctx.start(desktop)
        harumo.click("ComC", 2)
        harumo.wait_row_colour(2, RED)
        for choice in ("s", "q"):
            hide_into_tray(harumo, desktop)
            _, x, y, width, height = settled_icon(desktop)
            desktop.click_on_arrival(x + width // 2, y + height // 2, button=3)
            menu = wait_until(lambda: [w for w in desktop.find_windows(pid=harumo.process.pid)
                                       if w != harumo.window], "the icon's menu")[0]
            check(not desktop.viewable(harumo.window), "the right click brought the window back")
            check(desktop.tray_icons(), "the icon went with the menu open")
            desktop.key(choice)
            if choice == "s":
                wait_until(lambda: desktop.viewable(harumo.window), "the window shown by Show")
                wait_until(lambda: desktop.tray_icons() == [], "the icon to go")
                wait_until(lambda: not desktop.viewable(menu), "the menu to close")
                desktop.move(0, 0)
        check(harumo.wait_exit() == 0, "exit code after Quit")
        wait_until(lambda: desktop.tray_icons() == [], "the icon to go with the program")
        check(harumo.slots().get("K2") == "R", f"slot file {harumo.slots()}")
