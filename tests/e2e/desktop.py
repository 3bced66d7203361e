"""A throwaway X11 desktop for end-to-end tests: its own Xvfb, optionally a tray host (trayer),
and the tools a person's hands would be: xdotool for the pointer and keys, xclip for the
clipboard, xprop for window properties, XGetImage for pixels.

Nothing here knows the program under test: windows are found by title, class or process, and
positions are passed in by the caller. Python standard library only; libX11 through ctypes.
"""

import contextlib
import ctypes
import ctypes.util
import filecmp
import os
import re
import shutil
import signal
import subprocess
import tempfile
import time

DEFAULT_TIMEOUT = 15.0
# A program's first start on a machine may build font caches and load every library from disk;
# only a ceiling, the waits end as soon as the program is there.
START_TIMEOUT = 90.0


class DesktopError(AssertionError):
    pass


def wait_until(predicate, what, timeout=DEFAULT_TIMEOUT, step=0.02):
    """Polls predicate until it returns something true, and returns that."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise DesktopError(f"timed out waiting for {what}")
        time.sleep(step)


class _XClientMessage(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int),
        ("serial", ctypes.c_ulong),
        ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p),
        ("window", ctypes.c_ulong),
        ("message_type", ctypes.c_ulong),
        ("format", ctypes.c_int),
        ("data", ctypes.c_long * 5),
    ]


class _XEvent(ctypes.Union):
    _fields_ = [("xclient", _XClientMessage), ("pad", ctypes.c_long * 24)]


class _XImage(ctypes.Structure):
    _fields_ = [
        ("width", ctypes.c_int),
        ("height", ctypes.c_int),
        ("xoffset", ctypes.c_int),
        ("format", ctypes.c_int),
        ("data", ctypes.POINTER(ctypes.c_ubyte)),
        ("byte_order", ctypes.c_int),
        ("bitmap_unit", ctypes.c_int),
        ("bitmap_bit_order", ctypes.c_int),
        ("bitmap_pad", ctypes.c_int),
        ("depth", ctypes.c_int),
        ("bytes_per_line", ctypes.c_int),
        ("bits_per_pixel", ctypes.c_int),
        ("red_mask", ctypes.c_ulong),
        ("green_mask", ctypes.c_ulong),
        ("blue_mask", ctypes.c_ulong),
        ("obdata", ctypes.c_void_p),
        ("funcs", ctypes.c_void_p * 6),
    ]


class _XWindowAttributes(ctypes.Structure):
    _fields_ = [
        ("x", ctypes.c_int),
        ("y", ctypes.c_int),
        ("width", ctypes.c_int),
        ("height", ctypes.c_int),
        ("border_width", ctypes.c_int),
        ("depth", ctypes.c_int),
        ("visual", ctypes.c_void_p),
        ("root", ctypes.c_ulong),
        ("c_class", ctypes.c_int),
        ("bit_gravity", ctypes.c_int),
        ("win_gravity", ctypes.c_int),
        ("backing_store", ctypes.c_int),
        ("backing_planes", ctypes.c_ulong),
        ("backing_pixel", ctypes.c_ulong),
        ("save_under", ctypes.c_int),
        ("colormaps", ctypes.c_ulong),
        ("map_installed", ctypes.c_int),
        ("map_state", ctypes.c_int),
        ("all_event_masks", ctypes.c_long),
        ("your_event_mask", ctypes.c_long),
        ("do_not_propagate_mask", ctypes.c_long),
        ("override_redirect", ctypes.c_int),
        ("screen", ctypes.c_void_p),
    ]


IS_VIEWABLE = 2
CLIENT_MESSAGE = 33
Z_PIXMAP = 2


def _load_xlib():
    xlib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    xlib.XDefaultRootWindow.restype = ctypes.c_ulong
    xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XGetSelectionOwner.restype = ctypes.c_ulong
    xlib.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    xlib.XSetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong,
                                        ctypes.c_ulong]
    xlib.XCreateSimpleWindow.restype = ctypes.c_ulong
    xlib.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_int] * 2 + \
        [ctypes.c_uint] * 3 + [ctypes.c_ulong] * 2
    xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                ctypes.POINTER(_XEvent)]
    xlib.XFlush.argtypes = [ctypes.c_void_p]
    xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    xlib.XGetImage.restype = ctypes.POINTER(_XImage)
    xlib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                               ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    xlib.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                          ctypes.POINTER(_XWindowAttributes)]
    xlib.XTranslateCoordinates.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong,
                                           ctypes.c_int, ctypes.c_int,
                                           ctypes.POINTER(ctypes.c_int),
                                           ctypes.POINTER(ctypes.c_int),
                                           ctypes.POINTER(ctypes.c_ulong)]
    xlib.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                ctypes.POINTER(ctypes.c_ulong),
                                ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                                ctypes.POINTER(ctypes.c_uint)]
    xlib.XFree.argtypes = [ctypes.c_void_p]
    xlib.XSetErrorHandler.restype = ctypes.c_void_p
    return xlib


_ERROR_HANDLER_TYPE = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
# Windows vanish while a test looks at them; an X error must not end the test process.
_IGNORE_ERRORS = _ERROR_HANDLER_TYPE(lambda display, event: 0)


class Image:
    """Pixels of a window, as (red, green, blue) triples."""

    def __init__(self, width, height, rows):
        self.width = width
        self.height = height
        self._rows = rows  # list of bytes, 3 per pixel

    def pixel(self, x, y):
        row = self._rows[y]
        return tuple(row[3 * x:3 * x + 3])

    def region(self, x, y, width, height):
        return {self.pixel(x + i, y + j) for j in range(height) for i in range(width)}


class X11:
    """A connection of the test itself to the desktop's X server."""

    def __init__(self, display_name):
        self.xlib = _load_xlib()
        self.xlib.XSetErrorHandler(_IGNORE_ERRORS)
        self.display = self.xlib.XOpenDisplay(display_name.encode())
        if not self.display:
            raise DesktopError(f"cannot open display {display_name}")
        self.root = self.xlib.XDefaultRootWindow(self.display)
        self._display_name = display_name
        self._watchers = []

    def close(self):
        for xlib, display in self._watchers:
            xlib.XCloseDisplay(display)
        self.xlib.XCloseDisplay(self.display)

    def atom(self, name):
        return self.xlib.XInternAtom(self.display, name.encode(), 0)

    def selection_owner(self, selection):
        return self.xlib.XGetSelectionOwner(self.display, self.atom(selection))

    def attributes(self, window):
        attributes = _XWindowAttributes()
        if not self.xlib.XGetWindowAttributes(self.display, window, ctypes.byref(attributes)):
            return None
        return attributes

    def viewable(self, window):
        attributes = self.attributes(window)
        return attributes is not None and attributes.map_state == IS_VIEWABLE

    def geometry(self, window):
        """Position on the screen and size: (x, y, width, height)."""
        attributes = self.attributes(window)
        if attributes is None:
            raise DesktopError(f"window {window:#x} is gone")
        x, y, child = ctypes.c_int(), ctypes.c_int(), ctypes.c_ulong()
        self.xlib.XTranslateCoordinates(self.display, window, self.root, 0, 0, ctypes.byref(x),
                                        ctypes.byref(y), ctypes.byref(child))
        return x.value, y.value, attributes.width, attributes.height

    def children(self, window):
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        if not self.xlib.XQueryTree(self.display, window, ctypes.byref(root), ctypes.byref(parent),
                                    ctypes.byref(children), ctypes.byref(count)):
            return []
        result = [children[i] for i in range(count.value)]
        if children:
            self.xlib.XFree(children)
        return result

    def parent(self, window):
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        if not self.xlib.XQueryTree(self.display, window, ctypes.byref(root), ctypes.byref(parent),
                                    ctypes.byref(children), ctypes.byref(count)):
            return 0
        if children:
            self.xlib.XFree(children)
        return parent.value

    def capture(self, window):
        _, _, width, height = self.geometry(window)
        image = self.xlib.XGetImage(self.display, window, 0, 0, width, height, 0xFFFFFFFF,
                                    Z_PIXMAP)
        if not image:
            raise DesktopError(f"cannot read the pixels of window {window:#x}")
        try:
            picture = image.contents
            if picture.bits_per_pixel != 32:
                raise DesktopError(f"unexpected {picture.bits_per_pixel} bits per pixel")
            stride = picture.bytes_per_line
            raw = ctypes.string_at(picture.data, stride * height)
            rows = []
            for y in range(height):
                line = raw[y * stride:y * stride + 4 * width]
                rgb = bytearray(3 * width)
                rgb[0::3] = line[2::4]
                rgb[1::3] = line[1::4]
                rgb[2::3] = line[0::4]
                rows.append(bytes(rgb))
            return Image(width, height, rows)
        finally:
            destroy = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.POINTER(_XImage))(picture.funcs[1])
            destroy(image)

    def keys_down(self):
        keymap = (ctypes.c_char * 32)()
        self.xlib.XQueryKeymap.argtypes = [ctypes.c_void_p, ctypes.c_char_p]
        self.xlib.XKeycodeToKeysym.restype = ctypes.c_ulong
        self.xlib.XKeycodeToKeysym.argtypes = [ctypes.c_void_p, ctypes.c_ubyte, ctypes.c_int]
        self.xlib.XKeysymToString.restype = ctypes.c_char_p
        self.xlib.XKeysymToString.argtypes = [ctypes.c_ulong]
        self.xlib.XQueryKeymap(self.display, keymap)
        names = []
        for code in range(8, 256):
            if keymap.raw[code // 8] & (1 << (code % 8)):
                name = self.xlib.XKeysymToString(self.xlib.XKeycodeToKeysym(self.display, code, 0))
                names.append(name.decode() if name else str(code))
        return names

    def send_delete_window(self, window):
        """What a window manager sends when the user presses the close box."""
        event = _XEvent()
        event.xclient.type = CLIENT_MESSAGE
        event.xclient.window = window
        event.xclient.message_type = self.atom("WM_PROTOCOLS")
        event.xclient.format = 32
        event.xclient.data[0] = self.atom("WM_DELETE_WINDOW")
        event.xclient.data[1] = 0  # CurrentTime
        self.xlib.XSendEvent(self.display, window, 0, 0, ctypes.byref(event))
        self.xlib.XFlush(self.display)

    def watch_bells(self):
        """From now on, counts the bells that any client rings (XKB bell notifications)."""
        xlib = self.xlib
        opcode, event_base, error_base = ctypes.c_int(), ctypes.c_int(), ctypes.c_int()
        major, minor = ctypes.c_int(1), ctypes.c_int(0)
        xlib.XkbQueryExtension.argtypes = [ctypes.c_void_p] + [ctypes.POINTER(ctypes.c_int)] * 5
        if not xlib.XkbQueryExtension(self.display, ctypes.byref(opcode), ctypes.byref(event_base),
                                      ctypes.byref(error_base), ctypes.byref(major),
                                      ctypes.byref(minor)):
            raise DesktopError("the X server has no XKB")
        xlib.XkbSelectEvents.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_ulong,
                                         ctypes.c_ulong]
        bell_notify_mask = 1 << 8
        xlib.XkbSelectEvents(self.display, 0x100, bell_notify_mask, bell_notify_mask)
        xlib.XSync(self.display, 0)
        self._xkb_event = event_base.value
        self._bells = 0

    def bells(self):
        """Bells rung since watch_bells()."""
        xlib = self.xlib
        xlib.XPending.argtypes = [ctypes.c_void_p]
        xlib.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(_XEvent)]
        xlib.XSync(self.display, 0)
        event = _XEvent()
        while xlib.XPending(self.display):
            xlib.XNextEvent(self.display, ctypes.byref(event))
            raw = ctypes.string_at(ctypes.byref(event), 48)
            event_type = int.from_bytes(raw[0:4], "little")
            xkb_type = int.from_bytes(raw[40:44], "little")
            if event_type == self._xkb_event and xkb_type == 8:  # XkbBellNotify
                self._bells += 1
        return self._bells

    def watch_selection_owners(self, selection):
        """From now on, records each owner that selection is given (0 for none), on a connection
        of its own so that other watchers' events stay apart. Returns a function that gives the
        owners recorded so far, in order."""
        xlib = _load_xlib()
        xlib.XSetErrorHandler(_IGNORE_ERRORS)
        display = xlib.XOpenDisplay(self._display_name.encode())
        if not display:
            raise DesktopError(f"cannot open display {self._display_name}")
        self._watchers.append((xlib, display))
        xfixes = ctypes.CDLL(ctypes.util.find_library("Xfixes") or "libXfixes.so.3")
        xfixes.XFixesQueryExtension.argtypes = [ctypes.c_void_p,
                                                ctypes.POINTER(ctypes.c_int),
                                                ctypes.POINTER(ctypes.c_int)]
        xfixes.XFixesSelectSelectionInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                                      ctypes.c_ulong, ctypes.c_ulong]
        event_base, error_base = ctypes.c_int(), ctypes.c_int()
        if not xfixes.XFixesQueryExtension(display, ctypes.byref(event_base),
                                           ctypes.byref(error_base)):
            raise DesktopError("the X server has no XFIXES")
        set_owner_notify_mask = 1
        atom = xlib.XInternAtom(display, selection.encode(), 0)
        xfixes.XFixesSelectSelectionInput(display, xlib.XDefaultRootWindow(display), atom,
                                          set_owner_notify_mask)
        xlib.XSync(display, 0)
        xlib.XPending.argtypes = [ctypes.c_void_p]
        xlib.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(_XEvent)]
        owners = []

        def recorded():
            xlib.XSync(display, 0)
            event = _XEvent()
            while xlib.XPending(display):
                xlib.XNextEvent(display, ctypes.byref(event))
                raw = ctypes.string_at(ctypes.byref(event), 56)
                if int.from_bytes(raw[0:4], "little") == event_base.value:  # SelectionNotify
                    owners.append(int.from_bytes(raw[48:56], "little"))
            return list(owners)

        return recorded

    def hold_selection_silently(self, selection):
        """Takes the selection with a window that will never answer a request for it."""
        window = self.xlib.XCreateSimpleWindow(self.display, self.root, 0, 0, 1, 1, 0, 0, 0)
        self.xlib.XSetSelectionOwner(self.display, self.atom(selection), window, 0)
        self.xlib.XSync(self.display, 0)
        return window


class Desktop:
    """Xvfb, an optional tray host, and helpers to drive programs on it. Use as a context
    manager; everything it started is ended on exit."""

    def __init__(self, tray=True, width=1280, height=800, workdir=None, detached=False,
                 window_manager=False):
        """detached: every process in a session of its own, so that an interrupt at the terminal
        reaches only the caller, which can then end the programs in order. window_manager: run
        openbox, for title bars, stacking and the window states a window manager acts on."""
        self.workdir = workdir or tempfile.mkdtemp(prefix="desktop-")
        self._detached = detached
        self._processes = []
        self._clipboard_owners = []
        self.display_name = self._start_xvfb(width, height)
        self.env = dict(os.environ)
        self.env["DISPLAY"] = self.display_name
        # The programs must see this desktop only: no session bus tray, no Wayland.
        for name in ("WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XAUTHORITY",
                     "QT_QPA_PLATFORM", "SESSION_MANAGER"):
            self.env.pop(name, None)
        self.env["XDG_RUNTIME_DIR"] = self._private_dir("runtime")
        # The programs speak English whatever the caller's language, unless a test asks.
        for name in ("LANGUAGE", "LC_ALL", "LC_MESSAGES"):
            self.env.pop(name, None)
        self.env["LANG"] = "C.UTF-8"
        self.x = X11(self.display_name)
        self.tray_host = None
        self.tray_process = None
        if window_manager:
            self._start_window_manager()
        if tray:
            self._start_tray()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()

    # -- start and stop ------------------------------------------------------------------------

    def _private_dir(self, name):
        path = os.path.join(self.workdir, name)
        os.makedirs(path, mode=0o700, exist_ok=True)
        return path

    def _start_xvfb(self, width, height):
        read_end, write_end = os.pipe()
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            start_new_session=self._detached)
        os.close(write_end)
        self._processes.append(xvfb)
        number = b""
        with os.fdopen(read_end, "rb") as reader:
            while not number.endswith(b"\n"):
                chunk = reader.read(1)
                if not chunk:
                    raise DesktopError("Xvfb did not start")
                number += chunk
        return ":" + number.decode().strip()

    def _start_window_manager(self):
        config = os.path.join(self._private_dir("config"), "openbox")
        self.start(["openbox", "--sm-disable"], extra_env={"XDG_CONFIG_HOME": config})
        wait_until(lambda: self.x.selection_owner("WM_S0"), "the window manager",
                   START_TIMEOUT)
        self._wait_until_windows_managed()

    def _wait_until_windows_managed(self):
        """Openbox takes WM_S0 before it handles requests, and a window mapped in between is
        never managed: it stays unmapped for good. A probe window is mapped, again after each
        pause, until the window manager has put it into a frame."""
        xlib, display = self.x.xlib, self.x.display
        for name in ("XMapWindow", "XUnmapWindow", "XDestroyWindow"):
            getattr(xlib, name).argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        probe = xlib.XCreateSimpleWindow(display, self.x.root, 0, 0, 10, 10, 0, 0, 0)
        deadline = time.monotonic() + START_TIMEOUT
        pause = 0.25
        try:
            while True:
                xlib.XMapWindow(display, probe)
                xlib.XSync(display, 0)
                try:
                    wait_until(lambda: self.x.parent(probe) not in (0, self.x.root),
                               "the window manager to manage a window", pause)
                    return
                except DesktopError:
                    if time.monotonic() > deadline:
                        raise
                pause = min(pause * 2, 2)
                xlib.XUnmapWindow(display, probe)
                xlib.XSync(display, 0)
        finally:
            xlib.XDestroyWindow(display, probe)
            xlib.XSync(display, 0)

    def _start_tray(self):
        # A panel of a fixed width, which an icon's coming does not move: Wine reads the panel's
        # place as the icon is embedded and may take that reading after the panel has moved,
        # hit-testing the pointer against a panel that is no longer there, so the icon would
        # get no pointer messages for as long as it stays.
        self.tray_process = self.start(["trayer", "--edge", "bottom", "--align", "right",
                                        "--widthtype", "pixel", "--width", "100", "--height", "24",
                                        "--SetDockType", "true", "--transparent", "false"])
        wait_until(lambda: self.x.selection_owner("_NET_SYSTEM_TRAY_S0"), "the tray host",
                   START_TIMEOUT)
        self.tray_host = wait_until(self._find_tray_panel, "the tray panel", START_TIMEOUT)

    def stop_tray(self):
        """The tray host ends at once, as when it crashes."""
        self.tray_process.kill()
        self.tray_process.wait()
        self.tray_host = None
        wait_until(lambda: not self.x.selection_owner("_NET_SYSTEM_TRAY_S0"), "the tray to go")

    def restart_tray(self):
        self._start_tray()

    def _find_tray_panel(self):
        # A window manager may have put the panel into a frame of its own.
        for top in self.x.children(self.x.root):
            for window in [top] + self.x.children(top):
                if '"trayer"' in self._xprop(window, "WM_CLASS") and \
                        '"panel"' in self._xprop(window, "WM_NAME"):
                    return window
        return None

    def start(self, argv, cwd=None, user=None, extra_env=None, log_name=None):
        """Starts a program on this desktop. user: a uid to run it as (only when root)."""
        env = dict(self.env)
        kwargs = {}
        if user is not None and os.getuid() == 0:
            kwargs = {"user": user, "group": user, "extra_groups": []}
            env["HOME"] = cwd or self.workdir
            env.pop("XDG_RUNTIME_DIR", None)
        env.update(extra_env or {})
        log_name = log_name or os.path.basename(argv[0])
        stdout = open(os.path.join(self.workdir, log_name + ".out"), "wb")
        stderr = open(os.path.join(self.workdir, log_name + ".err"), "wb")
        process = subprocess.Popen(argv, cwd=cwd, env=env, stdout=stdout, stderr=stderr,
                                   stdin=subprocess.DEVNULL, start_new_session=self._detached,
                                   **kwargs)
        stdout.close()
        stderr.close()
        process.log_prefix = os.path.join(self.workdir, log_name)
        self._processes.append(process)
        return process

    def kill_display(self):
        """The X server goes away under its clients, as at the end of a session. This
        desktop can do nothing more afterwards but stop."""
        xvfb = self._processes[0]
        xvfb.kill()
        xvfb.wait()

    @staticmethod
    def output(process, stream="err"):
        with open(f"{process.log_prefix}.{stream}", "rb") as log:
            return log.read().decode(errors="replace")

    def stop(self):
        self._note_ended_processes()
        for owner in self._clipboard_owners:
            if owner.poll() is None:
                owner.kill()
                owner.wait()
        if self._processes and self._processes[0].poll() is None:
            self.x.close()
        for process in reversed(self._processes):
            if process.poll() is None:
                process.send_signal(signal.SIGKILL)
                process.wait()

    def _note_ended_processes(self):
        """How every program that had already ended by the stop ended, into a log of its own
        that a failed case prints: a window that is suddenly gone reads differently after a
        crash than after the X server went away."""
        lines = []
        for process in self._processes:
            code = process.poll()
            if code is None:
                continue
            how = f"signal {-code}" if code < 0 else f"exit code {code}"
            name = os.path.basename(getattr(process, "log_prefix", process.args[0]))
            lines.append(f"{name} (pid {process.pid}): {how}\n")
        if lines:
            with open(os.path.join(self.workdir, "ended.log"), "w") as log:
                log.writelines(lines)

    # -- windows -------------------------------------------------------------------------------

    def _xdotool(self, *args, check=True):
        result = subprocess.run(["xdotool", *map(str, args)], env=self.env,
                                capture_output=True, text=True)
        if check and result.returncode != 0:
            raise DesktopError(f"xdotool {' '.join(map(str, args))}: {result.stderr.strip()}")
        return result.stdout

    def find_windows(self, name=None, cls=None, pid=None, visible=True):
        """Windows by title (a regular expression), class or process; all given must match."""
        flags = ["--all"]
        if visible:
            flags.append("--onlyvisible")
        if pid is not None:
            flags += ["--pid", pid]
        pattern = []
        if name is not None:
            flags.append("--name")
            pattern = [name]
        elif cls is not None:
            flags.append("--class")
            pattern = [cls]
        windows = [int(w) for w in self._xdotool("search", *flags, *pattern, check=False).split()]
        if name is not None and cls is not None:
            by_class = self._xdotool("search", "--class", cls, check=False).split()
            windows = [w for w in windows if str(w) in by_class]
        return windows

    def wait_window(self, name=None, cls=None, pid=None, timeout=DEFAULT_TIMEOUT):
        windows = wait_until(lambda: self.find_windows(name=name, cls=cls, pid=pid),
                             f"a window named {name!r} class {cls!r} pid {pid}", timeout)
        return windows[0]

    def _xprop(self, window, prop):
        result = subprocess.run(["xprop", "-id", str(window), prop], env=self.env,
                                capture_output=True, text=True)
        return result.stdout.strip()

    def title(self, window):
        text = self._xprop(window, "_NET_WM_NAME")
        found = re.search(r'= "(.*)"$', text)
        return found.group(1) if found else None

    def wm_state(self, window):
        text = self._xprop(window, "_NET_WM_STATE")
        if "=" not in text:
            return set()
        return {atom.strip() for atom in text.split("=", 1)[1].split(",")}

    def geometry(self, window):
        return self.x.geometry(window)

    def viewable(self, window):
        return self.x.viewable(window)

    def capture(self, window):
        return self.x.capture(window)

    def capture_screen(self):
        """What the screen shows, whichever window is on top."""
        return self.x.capture(self.x.root)

    def frame(self, window):
        """The window manager's frame around a window (the window itself without one)."""
        while True:
            parent = self.x.parent(window)
            if parent in (0, self.x.root):
                return window
            window = parent

    def activate(self, window):
        """Asks the window manager to bring a window to the front, as a click on it would."""
        self._xdotool("windowactivate", window)

    def minimise(self, window):
        """Asks the window manager to minimise a window, as its title bar's button would."""
        self._xdotool("windowminimize", window)

    def screenshot(self, window, path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        subprocess.run(["import", "-window", str(window), path], env=self.env, check=True)

    def close_window(self, window):
        self.x.send_delete_window(window)

    @contextlib.contextmanager
    def titled_window(self, title, width, height):
        """A plain window of the test's own with that title (UTF-8), shown while the block runs,
        framed by the window manager as any other; yields it once it is framed."""
        xlib, display = self.x.xlib, self.x.display
        for name in ("XMapWindow", "XDestroyWindow"):
            getattr(xlib, name).argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        window = xlib.XCreateSimpleWindow(display, self.x.root, 0, 0, width, height, 0, 0,
                                          0xFFFFFF)
        xlib.XSync(display, 0)
        try:
            subprocess.run(["xprop", "-id", str(window), "-f", "_NET_WM_NAME", "8u", "-set",
                            "_NET_WM_NAME", title], env=self.env, check=True)
            xlib.XMapWindow(display, window)
            xlib.XSync(display, 0)
            wait_until(lambda: self.frame(window) != window and self.viewable(window),
                       "the window manager to frame the window")
            yield window
        finally:
            xlib.XDestroyWindow(display, window)
            xlib.XSync(display, 0)

    # -- pointer and keys ------------------------------------------------------------------------

    def move(self, x, y):
        # Not --sync: that waits for a motion, and there is none when the pointer is already there.
        self._xdotool("mousemove", x, y)
        wait_until(lambda: self.pointer() == (x, y), f"the pointer at {x},{y}")

    def pointer(self):
        # None while the window under the pointer is being destroyed, which xdotool trips over.
        found = re.match(r"x:(-?\d+) y:(-?\d+)", self._xdotool("getmouselocation", check=False))
        return (int(found.group(1)), int(found.group(2))) if found else None

    def pass_over(self, x, y, width, height, step=6, pause=0.02):
        """Sweeps the pointer across a rectangle at its middle height and away again, without
        stopping on it."""
        for dx in range(0, width, step):
            self.move(x + dx, y + height // 2)
            time.sleep(pause)
        self.move(max(x - 40, 0), max(y - 40, 0))

    def click(self, x, y, button=1, repeat=1):
        self.move(x, y)
        self._xdotool("click", "--repeat", repeat, "--delay", 40, button)

    def click_on_arrival(self, x, y, button=1):
        """Moves onto (x, y) and clicks in one go, as a hand that clicks the moment it gets
        there: a program that acts on the pointer's arrival a moment later has not yet."""
        self._xdotool("mousemove", x, y, "click", button)

    def key(self, *keys):
        self._xdotool("key", *keys)

    def key_down(self, key):
        """Presses a key and keeps it down, as a hand resting on it: the X server repeats it."""
        self._xdotool("keydown", key)

    def key_up(self, key):
        self._xdotool("keyup", key)

    def keys_down(self):
        """The names of the keys the X server holds down now."""
        return self.x.keys_down()

    def type(self, text):
        """Types text on the keyboard into the window that has the focus."""
        self._xdotool("type", "--delay", 20, text)

    def pointer_rest(self, x, y, steps=8, pause=0.05):
        """Moves onto (x, y) in small steps over a moment, the way a hand arrives and rests
        there: a window that has just appeared may not yet know where it is."""
        for i in range(steps, -1, -1):
            self.move(x + i, y)
            time.sleep(pause)

    # -- clipboard -------------------------------------------------------------------------------

    def clipboard_put(self, data, target="UTF8_STRING"):
        """Puts bytes on the CLIPBOARD through xclip, which serves them until another owner
        takes over."""
        owner_before = self.x.selection_owner("CLIPBOARD")
        owner = subprocess.Popen(
            ["xclip", "-selection", "clipboard", "-i", "-t", target, "-quiet"], env=self.env,
            stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self._clipboard_owners.append(owner)
        owner.stdin.write(data)
        owner.stdin.close()
        wait_until(lambda: self.x.selection_owner("CLIPBOARD") not in (0, owner_before),
                   "xclip to own the clipboard")

    def clipboard_get(self, target="UTF8_STRING", timeout=DEFAULT_TIMEOUT):
        """The clipboard's bytes in target, or None when there are none."""
        result = subprocess.run(["xclip", "-selection", "clipboard", "-o", "-t", target],
                                env=self.env, capture_output=True, timeout=timeout)
        return result.stdout if result.returncode == 0 else None

    def clipboard_owner(self):
        return self.x.selection_owner("CLIPBOARD")

    def watch_bells(self):
        self.x.watch_bells()

    def bells(self):
        return self.x.bells()

    def watch_clipboard_owners(self):
        return self.x.watch_selection_owners("CLIPBOARD")

    def hold_clipboard_silently(self):
        return self.x.hold_selection_silently("CLIPBOARD")

    # -- tray --------------------------------------------------------------------------------------

    def tray_icons(self):
        """Icons embedded in the tray host, as (window, x, y, width, height) on the screen."""
        if self.tray_host is None:
            return []
        icons = []
        for socket in self.x.children(self.tray_host):
            for icon in self.x.children(socket):
                try:
                    if self.x.viewable(icon):
                        icons.append((icon, *self.x.geometry(icon)))
                except DesktopError:
                    pass  # an icon that went while it was looked at is gone
        return icons


def copy_program(executable, folder):
    """A private copy of a program, for programs that keep their data beside themselves."""
    os.makedirs(folder, exist_ok=True)
    target = os.path.join(folder, os.path.basename(executable))
    # A copy that is already there may still be held by a program that is just ending.
    if not (os.path.exists(target) and filecmp.cmp(executable, target, shallow=False)):
        shutil.copy2(executable, target)
    return target
