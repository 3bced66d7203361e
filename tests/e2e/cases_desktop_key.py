"""The desktop key: from any program it brings harumo with the keyboard, a few keys choose a slot,
and its text goes onto the clipboard and is pasted where the user was typing. Under openbox,
with a small text field of the tests' own as the other program."""

import ctypes
import json
import os
import subprocess
import sys

from desktop import START_TIMEOUT, X11, DesktopError, wait_until
from harumo_e2e import check, hide_into_tray, write_slot_file
from cases_reaching import focused_window
from cases_reading import ENGLISH, SessionBus, atspi, find_application, tooltip_windows
from cases_tray import settled_icon

DESKTOP_KEY = "ctrl+alt+Insert"


class TextField:
    """The other program: a one-line text field that writes what it holds to a file."""

    def __init__(self, ctx, desktop):
        self.path = os.path.join(ctx.folder("field"), "text")
        self.process = desktop.start([os.environ["HARUMO_E2E_TEXT_FIELD"], self.path])
        self.window = desktop.wait_window(name="^text field$", timeout=START_TIMEOUT)
        self.desktop = desktop
        self.focus()

    def focus(self):
        self.desktop.activate(self.window)
        wait_until(self.has_keyboard, "the text field to have the keyboard")

    def has_keyboard(self):
        focus, active = focused_window(self.desktop)
        return active == self.window and focus != 0

    def text(self):
        try:
            with open(self.path, "rb") as file:
                return file.read()
        except FileNotFoundError:
            return b""

    def wait_text(self, text):
        wait_until(lambda: self.text() == text, f"the text field to hold {text!r}, "
                   f"not {self.text()!r}")


def has_keyboard(desktop, harumo):
    return focused_window(desktop) == (harumo.window, harumo.window)


def summon(desktop, harumo):
    desktop.key(DESKTOP_KEY)
    wait_until(lambda: desktop.viewable(harumo.window) and has_keyboard(desktop, harumo),
               "the desktop key to bring harumo with the keyboard")


def preview_below(desktop, harumo, row):
    """The tooltip of harumo's that stands just below row's copy button, if one shows."""
    left, top, _, height = harumo.place("Command1", row)
    x0, y0 = harumo.origin
    for tip in tooltip_windows(desktop, harumo.process.pid, harumo.window):
        if not desktop.viewable(tip):
            continue
        x, y, _, _ = desktop.geometry(tip)
        if abs(y - (y0 + top + height)) <= 4 and abs(x - (x0 + left)) <= 4:
            return tip
    return None


def start_with_slots(ctx, desktop, values, keys=None, extra_env=None):
    folder = ctx.folder("program")
    stored = {f"K{n}": "C" for n in range(20)}
    stored.update(values)
    write_slot_file(os.path.join(folder, "date.ini"), stored)
    if keys is not None:
        with open(os.path.join(folder, "date.ini"), "ab") as file:
            file.write(b"[KEYS]\r\n" + "".join(f"{k}={v}\r\n" for k, v in keys.items()).encode())
    return ctx.start(desktop, folder, extra_env=extra_env)


def case_desktop_key_brings_and_sends_back(ctx):
    """The key brings the window from the front and from the tray with the keyboard; Escape and
    the key pressed again send it back where it came from, the keyboard to the text field."""
    with ctx.desktop(window_manager=True) as desktop:
        harumo = start_with_slots(ctx, desktop, {"K0": "Cfirst", "K1": "Csecond"})
        field = TextField(ctx, desktop)

        summon(desktop, harumo)
        # The focused slot's preview shows below its copy button, and follows the focus.
        wait_until(lambda: preview_below(desktop, harumo, 0), "row 1's preview below it")
        desktop.key("Down")
        wait_until(lambda: preview_below(desktop, harumo, 1), "row 2's preview below it")
        desktop.key("Escape")
        wait_until(field.has_keyboard, "Escape to give the keyboard back")
        check(desktop.viewable(harumo.window), "the window left the front for the tray")
        wait_until(lambda: not preview_below(desktop, harumo, 1), "the preview to go")

        summon(desktop, harumo)
        desktop.key(DESKTOP_KEY)
        wait_until(field.has_keyboard, "the key again to give the keyboard back")
        check(desktop.viewable(harumo.window), "the window went into the tray")

        hide_into_tray(harumo, desktop)
        field.focus()
        summon(desktop, harumo)
        check(not desktop.tray_icons(), "the tray icon stayed")
        desktop.key("Escape")
        wait_until(lambda: not desktop.viewable(harumo.window), "the window back into the tray")
        wait_until(desktop.tray_icons, "the tray icon back")
        wait_until(field.has_keyboard, "the keyboard back from the tray's window")

        summon(desktop, harumo)
        desktop.key(DESKTOP_KEY)
        wait_until(lambda: not desktop.viewable(harumo.window), "the key again: into the tray")
        wait_until(field.has_keyboard, "the keyboard back after the key again")
        check(field.text() == b"", f"something was typed into the field: {field.text()!r}")
        harumo.process.terminate()
        check(harumo.wait_exit() == 0, "exit code")


def case_desktop_key_chooses_and_pastes(ctx):
    """Down and Return, a digit, and typed letters each choose a slot: its text is on the
    clipboard, the keyboard back in the text field, and the text pasted there. With PasteBack=0
    the text is only on the clipboard."""
    values = {"K0": "Cfirst", "K1": "Csecond", "K2": "RHello World", "K4": "Cfourth",
              "K9": "Ctenth", "K12": "CBig Apple"}
    with ctx.desktop(window_manager=True) as desktop:
        harumo = start_with_slots(ctx, desktop, values)
        field = TextField(ctx, desktop)

        def choose(*keys, text, pasted):
            summon(desktop, harumo)
            desktop.key(*keys)
            wait_until(lambda: desktop.clipboard_get() == text, f"{keys}: {text!r} copied")
            wait_until(field.has_keyboard, f"{keys}: the keyboard back in the text field")
            field.wait_text(pasted)

        choose("Down", "Return", text=b"second", pasted=b"second")
        choose("3", text=b"Hello World", pasted=b"secondHello World")
        choose("0", text=b"tenth", pasted=b"secondHello Worldtenth")
        # From row 10, the last chosen: "ap" is in row 13 only, "P" folded to "p".
        summon(desktop, harumo)
        desktop.type("aP")
        desktop.key("space")
        wait_until(lambda: desktop.clipboard_get() == b"Big Apple", "type-ahead's row copied")
        field.wait_text(b"secondHello WorldtenthBig Apple")
        harumo.process.terminate()
        check(harumo.wait_exit() == 0, "exit code")

        harumo = start_with_slots(ctx, desktop, values, keys={"PasteBack": "0"})
        field.focus()
        choose("5", text=b"fourth", pasted=b"secondHello WorldtenthBig Apple")
        harumo.process.terminate()
        check(harumo.wait_exit() == 0, "exit code")
        with open(harumo.slot_file, "rb") as file:
            check(b"[KEYS]\r\nPasteBack=0\r\n" in file.read(), "the [KEYS] section was lost")


def grab_elsewhere(desktop):
    """Another client takes Ctrl+Alt+Insert for itself, with and without Num Lock."""
    other = X11(desktop.display_name)
    xlib = other.xlib
    xlib.XKeysymToKeycode.restype = ctypes.c_ubyte
    xlib.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    xlib.XGrabKey.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_uint, ctypes.c_ulong,
                              ctypes.c_int, ctypes.c_int, ctypes.c_int]
    insert = xlib.XKeysymToKeycode(other.display, 0xFF63)
    control_alt = 4 | 8
    xlib.XGrabKey(other.display, insert, control_alt, other.root, 1, 1, 1)
    xlib.XSync(other.display, 0)
    return other


def case_desktop_key_held_elsewhere(ctx):
    """A key that another client already grabbed is said once in a note beside the window, and
    the program runs on; a key of date.ini's own choosing works instead."""
    with ctx.desktop(window_manager=True) as desktop:
        other = grab_elsewhere(desktop)
        harumo = start_with_slots(ctx, desktop, {"K0": "Cfirst"})
        note = desktop.wait_window(name="^Harumo: desktop key$", timeout=START_TIMEOUT)
        check(len(desktop.find_windows(name="^Harumo: desktop key$")) == 1, "more than one note")
        harumo.click("Command1", 0)
        wait_until(lambda: desktop.clipboard_get() == b"first", "the window to work on")
        check(desktop.viewable(note), "the note went")
        harumo.process.terminate()
        check(harumo.wait_exit() == 0, "exit code")

        harumo = start_with_slots(ctx, desktop, {"K0": "Cfirst"}, keys={"Show": "Shift+Ctrl+F9"})
        field = TextField(ctx, desktop)
        desktop.key("ctrl+shift+F9")
        wait_until(lambda: has_keyboard(desktop, harumo), "date.ini's own key to bring harumo")
        desktop.key("1")
        wait_until(lambda: desktop.clipboard_get() == b"first", "slot 1 copied")
        field.wait_text(b"first")
        check(not desktop.find_windows(name="^Harumo: desktop key$"), "a note about a free key")
        harumo.process.terminate()
        check(harumo.wait_exit() == 0, "exit code")
        other.close()


class FakePortal:
    """The desktop's global shortcuts portal, played by a small program of the tests' own on the
    test's session bus (fake_portal.py)."""

    def __init__(self, ctx, bus, trigger_description):
        self.record_path = os.path.join(ctx.folder("portal"), "record.json")
        self.process = subprocess.Popen(
            [sys.executable, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                          "fake_portal.py"), self.record_path, trigger_description],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, env={**os.environ, **bus.env},
            text=True)
        check(self.process.stdout.readline().strip() == "ready", "the portal did not start")

    def record(self):
        try:
            with open(self.record_path) as file:
                return json.load(file)
        except FileNotFoundError:
            return {}

    def press(self):
        self.process.stdin.write("press\n")
        self.process.stdin.flush()
        check(self.process.stdout.readline().strip() == "pressed", "the portal did not press")

    def stop(self):
        self.process.stdin.close()
        self.process.wait(timeout=10)


def forge_activation(bus, record):
    """Another peer on the bus sends the portal's signal to harumo alone, past every match rule."""
    import dbus
    import dbus.lowlevel
    connection = dbus.bus.BusConnection(bus.address)
    try:
        message = dbus.lowlevel.SignalMessage("/org/freedesktop/portal/desktop",
                                              "org.freedesktop.portal.GlobalShortcuts",
                                              "Activated")
        message.set_destination(record["client"])
        message.append(dbus.ObjectPath(record["session"]), "show", dbus.UInt64(0),
                       dbus.Dictionary({}, signature="sv"))
        connection.send_message(message)
        connection.flush()
    finally:
        connection.close()


def case_desktop_key_through_the_portal(ctx):
    """In a Wayland session the desktop's global shortcuts portal binds the key: harumo asks for
    its key, described, for its window; the portal's Activated brings the window with the
    keyboard, and a digit's slot is pasted into the other program. The same signal from another
    peer on the bus brings nothing."""
    with ctx.desktop(window_manager=True) as desktop:
        bus = SessionBus(desktop)
        portal = FakePortal(ctx, bus, "Super+Insert")
        try:
            wayland = {**bus.env, **ENGLISH, "XDG_SESSION_TYPE": "wayland",
                       "WAYLAND_DISPLAY": "wayland-harumo-e2e-none"}
            harumo = start_with_slots(ctx, desktop, {"K0": "Cfirst", "K1": "Csecond"},
                                      extra_env=wayland)
            record = wait_until(lambda: (lambda r: r if "shortcuts" in r else None)(portal.record()),
                                "harumo to bind its key through the portal", START_TIMEOUT)
            check(record["bound_session"] == record["session"], f"bound elsewhere: {record}")
            check(record["shortcuts"] == [["show", {
                "description": "Bring Harumo with the keyboard to choose a slot",
                "preferred_trigger": "CTRL+ALT+Insert"}]], f"bound {record['shortcuts']}")
            check(record["parent_window"] == f"x11:{harumo.window:x}",
                  f"the parent window {record['parent_window']!r}")
            field = TextField(ctx, desktop)

            # The forged signal reaches harumo first: were it taken, the portal's own would send
            # the window back, and the digit would be typed into the field.
            forge_activation(bus, record)
            portal.press()
            wait_until(lambda: has_keyboard(desktop, harumo), "the portal's key to bring harumo")
            desktop.key("2")
            wait_until(lambda: desktop.clipboard_get() == b"second", "slot 2 copied")
            field.wait_text(b"second")
            wait_until(field.has_keyboard, "the keyboard back in the text field")
            # The tray names the key in the desktop's own words.
            tip = read_tray_tooltip(desktop, harumo, atspi(bus))
            check(tip == "ハルモ (Super+Insert)", f"the tray's tooltip {tip!r}")
            harumo.process.terminate()
            check(harumo.wait_exit() == 0, "exit code")
        finally:
            portal.stop()
            bus.stop()


class FocusEvents:
    """What a screen reader hears as the focus moves: AT-SPI's focus events, each with the role,
    name and description of the object that took the focus, read as the event comes."""

    def __init__(self, Atspi):
        from gi.repository import GLib
        self.context = GLib.MainContext.default()
        self.heard = []
        self.listener = Atspi.EventListener.new(self.on_event)
        self.listener.register("object:state-changed:focused")

    def on_event(self, event):
        if event.detail1 == 1:
            source = event.source
            self.heard.append((source.get_role_name(), source.get_name(),
                               source.get_description()))

    def wait_for(self, role, name, description):
        def heard():
            while self.context.iteration(False):
                pass
            return (role, name, description) in self.heard
        try:
            wait_until(heard, f"a screen reader to hear {name!r}")
        except DesktopError as error:
            raise DesktopError(f"{error}; it heard {self.heard}") from error


def case_desktop_key_focus_is_read(ctx):
    """As the keyboard moves through the rows after the desktop key, a screen reader hears each
    focused row's copy button: its name, and its slot's text as the description."""
    with ctx.desktop(window_manager=True) as desktop:
        bus = SessionBus(desktop)
        try:
            harumo = start_with_slots(
                ctx, desktop, {"K0": "Cfirst", "K1": "Csecond@[LF]line", "K2": "Rthird"},
                extra_env={**bus.env, **ENGLISH})
            Atspi = atspi(bus)
            wait_until(lambda: find_application(Atspi, harumo.process.pid),
                       "harumo on the accessibility bus", START_TIMEOUT)
            events = FocusEvents(Atspi)
            TextField(ctx, desktop)
            summon(desktop, harumo)
            events.wait_for("push button", "Slot 1: first — copy", "first")
            desktop.key("Down")
            events.wait_for("push button", "Slot 2: second ... line — copy", "second\nline")
            desktop.type("th")  # the type-ahead moves the focus as the arrows do
            events.wait_for("push button", "Slot 3: third — copy",
                            "Locked: P does not replace this text.\nthird")
        finally:
            bus.stop()


def tray_tooltip(desktop, harumo, app):
    """What the tray icon's tooltip says: the pointer is put on the icon, and the tooltip that
    shows there, before the pointer brings the window back, is read over AT-SPI. None when the
    window came back before the tooltip could be read."""
    _, x, y, width, height = settled_icon(desktop)
    # In one move: every move restarts the wait for the tooltip, which brings the window.
    desktop.move(x + width // 2, y + height // 2)
    read = []

    def tooltip_or_window():
        for i in range(app.get_child_count()):
            child = app.get_child_at_index(i)
            try:
                if child is not None and child.get_role_name() == "tool tip":
                    read.append(child.get_name())
            except Exception:  # pylint: disable=broad-except
                pass  # gone while it was read
        return read or desktop.viewable(harumo.window)

    wait_until(tooltip_or_window, "a tooltip over the tray icon, or the window back", step=0.005)
    wait_until(lambda: desktop.viewable(harumo.window), "the window back from the tray")
    desktop.move(0, 0)
    return read[0] if read else None


def read_tray_tooltip(desktop, harumo, Atspi):
    """The tray icon's tooltip; tried a few times, since on a loaded machine the window may come
    back before a look at the tooltip."""
    app = wait_until(lambda: find_application(Atspi, harumo.process.pid),
                     "harumo on the accessibility bus", START_TIMEOUT)
    for _ in range(3):
        hide_into_tray(harumo, desktop)
        tip = tray_tooltip(desktop, harumo, app)
        if tip is not None:
            return tip
    raise DesktopError("the tray icon's tooltip was never read")


def case_desktop_key_named_in_the_tray_tooltip(ctx):
    """The tray icon's tooltip in a real tray names the desktop key: the default, and one of
    date.ini's own."""
    with ctx.desktop(window_manager=True) as desktop:
        bus = SessionBus(desktop)
        try:
            Atspi = None
            for keys, tip in ((None, "ハルモ (Ctrl+Alt+Ins)"),
                              ({"Show": "shift+ctrl+f9"}, "ハルモ (Ctrl+Shift+F9)")):
                harumo = start_with_slots(ctx, desktop, {}, keys=keys,
                                          extra_env={**bus.env, **ENGLISH})
                Atspi = Atspi or atspi(bus)  # the library reads the bus's address once
                read = read_tray_tooltip(desktop, harumo, Atspi)
                check(read == tip, f"the tray's tooltip {read!r}, not {tip!r}")
                harumo.process.terminate()
                check(harumo.wait_exit() == 0, "exit code")
        finally:
            bus.stop()
