"""A program that owns the CLIPBOARD selection and hands it out well or badly, as some real
programs do. It prints "ready" once it owns the clipboard and serves until it is killed.

    clipboard_owner.py serve <target> <hex bytes> [<type>]   lists <target> and serves the bytes
                                                             under it, typed <type> (default: the
                                                             target; INTEGER is sent as 32-bit);
                                                             prints "answered" after each answer
    clipboard_owner.py late <seconds> <hex bytes>            lists UTF8_STRING at once; asked for
                                                             it, prints "asked", and serves the
                                                             bytes that many seconds later
    clipboard_owner.py refuse                                lists text forms, then refuses each
    clipboard_owner.py stall                                 lists text forms, then never answers
    clipboard_owner.py die-mid-incr <bytes>                  starts an incremental transfer of
                                                             that many bytes, sends one piece, and
                                                             exits
    clipboard_owner.py hand-on                               lists text forms and, asked for one,
                                                             gives the clipboard to a window that
                                                             never answers
    clipboard_owner.py incr <size> <type>:<hex>...          announces <size> bytes incrementally
                                                             and sends the pieces as given, each
                                                             of its own type, then the end
    clipboard_owner.py endless-incr                          an incremental transfer that never
                                                             ends; prints "sending" at its first
                                                             piece
    clipboard_owner.py many-targets <count> <hex bytes>      lists <count> names never seen before
                                                             (made before "ready") and
                                                             UTF8_STRING, which it serves
    clipboard_owner.py manager                               a clipboard manager instead: asked
                                                             to SAVE_TARGETS, it reads the
                                                             clipboard's UTF8_STRING, prints
                                                             "saved <hex>" and says it is done

libX11 through ctypes; the display comes from $DISPLAY.
"""

import ctypes
import ctypes.util
import os
import sys
import time

SELECTION_REQUEST = 30
PROPERTY_NOTIFY = 28
SELECTION_NOTIFY = 31
PROPERTY_DELETE = 1
PROPERTY_CHANGE_MASK = 1 << 22
PROP_MODE_REPLACE = 0
PIECE = 64 * 1024


class SelectionRequest(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("owner", ctypes.c_ulong),
                ("requestor", ctypes.c_ulong), ("selection", ctypes.c_ulong),
                ("target", ctypes.c_ulong), ("property", ctypes.c_ulong),
                ("time", ctypes.c_ulong)]


class SelectionNotify(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("requestor", ctypes.c_ulong),
                ("selection", ctypes.c_ulong), ("target", ctypes.c_ulong),
                ("property", ctypes.c_ulong), ("time", ctypes.c_ulong)]


class PropertyEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("atom", ctypes.c_ulong), ("time", ctypes.c_ulong), ("state", ctypes.c_int)]


class Event(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("request", SelectionRequest),
                ("notify", SelectionNotify), ("property", PropertyEvent),
                ("pad", ctypes.c_long * 24)]


class Owner:
    def __init__(self):
        xlib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        xlib.XOpenDisplay.restype = ctypes.c_void_p
        xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        xlib.XDefaultRootWindow.restype = ctypes.c_ulong
        xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        xlib.XInternAtom.restype = ctypes.c_ulong
        xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        xlib.XCreateSimpleWindow.restype = ctypes.c_ulong
        xlib.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + \
            [ctypes.c_int] * 2 + [ctypes.c_uint] * 3 + [ctypes.c_ulong] * 2
        xlib.XSetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong,
                                            ctypes.c_ulong]
        xlib.XGetSelectionOwner.restype = ctypes.c_ulong
        xlib.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        xlib.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong,
                                         ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                         ctypes.c_void_p, ctypes.c_int]
        xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                    ctypes.POINTER(Event)]
        xlib.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        xlib.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(Event)]
        xlib.XConvertSelection.argtypes = [ctypes.c_void_p] + [ctypes.c_ulong] * 5
        xlib.XGetWindowProperty.argtypes = [
            ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long,
            ctypes.c_int, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
            ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
            ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
        xlib.XFree.argtypes = [ctypes.c_void_p]
        xlib.XInternAtoms.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_char_p),
                                      ctypes.c_int, ctypes.c_int, ctypes.POINTER(ctypes.c_ulong)]
        xlib.XFlush.argtypes = [ctypes.c_void_p]
        xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.xlib = xlib
        # A requestor that went away meanwhile is no reason to end, as Xlib would by default.
        self.ignore_errors = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(
            lambda display, error: 0)
        xlib.XSetErrorHandler(self.ignore_errors)
        self.display = xlib.XOpenDisplay(None)
        if not self.display:
            sys.exit("no display")
        self.root = xlib.XDefaultRootWindow(self.display)
        self.window = self.new_window()
        self.clipboard = self.atom("CLIPBOARD")

    def atom(self, name):
        return self.xlib.XInternAtom(self.display, name.encode(), 0)

    def new_window(self):
        return self.xlib.XCreateSimpleWindow(self.display, self.root, 0, 0, 1, 1, 0, 0, 0)

    def own(self, window):
        self.xlib.XSetSelectionOwner(self.display, self.clipboard, window, 0)
        self.xlib.XSync(self.display, 0)

    def put(self, window, prop, type_atom, data, format_bits=8):
        count = len(data) // (format_bits // 8)
        if format_bits == 32:
            values = (ctypes.c_long * count)(*[int.from_bytes(data[i:i + 4], "little")
                                                for i in range(0, len(data), 4)])
        else:
            values = ctypes.create_string_buffer(bytes(data), max(len(data), 1))
        self.xlib.XChangeProperty(self.display, window, prop, type_atom, format_bits,
                                  PROP_MODE_REPLACE, values, count)

    def answer(self, request, prop):
        event = Event()
        event.notify.type = SELECTION_NOTIFY
        event.notify.requestor = request.requestor
        event.notify.selection = request.selection
        event.notify.target = request.target
        event.notify.property = prop
        event.notify.time = request.time
        self.xlib.XSendEvent(self.display, request.requestor, 0, 0, ctypes.byref(event))
        self.xlib.XFlush(self.display)

    def atoms(self, names):
        """Interned in one round trip, however many."""
        encoded = (ctypes.c_char_p * len(names))(*[name.encode() for name in names])
        atoms = (ctypes.c_ulong * len(names))()
        self.xlib.XInternAtoms(self.display, encoded, len(names), 0, atoms)
        return list(atoms)

    def answer_targets(self, request, names):
        self.answer_atoms(request, self.atoms(names))

    def answer_atoms(self, request, atoms):
        atoms = [self.atom("TARGETS")] + atoms
        data = b"".join(a.to_bytes(4, "little") for a in atoms)
        self.put(request.requestor, request.property, self.atom("ATOM"), data, 32)
        self.answer(request, request.property)

    def read_clipboard(self):
        """The clipboard's UTF8_STRING, as a requestor takes it (no INCR: small texts only)."""
        saved = self.atom("HARUMO_TEST_SAVED")
        self.xlib.XConvertSelection(self.display, self.clipboard, self.atom("UTF8_STRING"), saved,
                                    self.window, 0)
        self.xlib.XFlush(self.display)
        for event in self.events():
            if event.type == SELECTION_NOTIFY and event.notify.requestor == self.window:
                break
        if event.notify.property == 0:
            return None
        kind, bits, count, after = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_ulong(), \
            ctypes.c_ulong()
        data = ctypes.c_void_p()
        self.xlib.XGetWindowProperty(self.display, self.window, saved, 0, 1 << 24, 1, 0,
                                     ctypes.byref(kind), ctypes.byref(bits), ctypes.byref(count),
                                     ctypes.byref(after), ctypes.byref(data))
        text = ctypes.string_at(data, count.value) if data else b""
        if data:
            self.xlib.XFree(data)
        return text

    def events(self):
        event = Event()
        while True:
            self.xlib.XNextEvent(self.display, ctypes.byref(event))
            yield event


TEXT_FORMS = ["UTF8_STRING", "text/plain;charset=utf-8", "STRING", "TEXT"]


def main():
    mode, args = sys.argv[1], sys.argv[2:]
    owner = Owner()
    if mode == "manager":
        owner.clipboard = owner.atom("CLIPBOARD_MANAGER")
    if mode == "many-targets":
        fresh = owner.atoms([f"HARUMO_TEST_{os.getpid()}_{i}" for i in range(int(args[0]))] +
                            ["UTF8_STRING"])
    owner.own(owner.window)
    print("ready", flush=True)
    targets = owner.atom("TARGETS")
    incr = None
    pieces = None  # incr and endless-incr: [requestor, property, what is left to send]
    for event in owner.events():
        if event.type == PROPERTY_NOTIFY and pieces is not None:
            if event.property.window == pieces[0] and event.property.atom == pieces[1] and \
                    event.property.state == PROPERTY_DELETE:
                if mode == "endless-incr":
                    owner.put(pieces[0], pieces[1], owner.atom("UTF8_STRING"), b"y" * PIECE)
                    if not pieces[2]:
                        print("sending", flush=True)
                        pieces[2] = [True]
                elif pieces[2]:
                    type_name, data = pieces[2].pop(0)
                    owner.put(pieces[0], pieces[1], owner.atom(type_name), data)
                    if not pieces[2]:
                        pieces[2] = None
                else:
                    owner.put(pieces[0], pieces[1], owner.atom("UTF8_STRING"), b"")
                    pieces = None
                owner.xlib.XFlush(owner.display)
            continue
        if event.type == PROPERTY_NOTIFY and incr is not None:
            if event.property.window == incr[0] and event.property.atom == incr[1] and \
                    event.property.state == PROPERTY_DELETE:
                if incr[2] == 0:
                    owner.put(incr[0], incr[1], owner.atom("UTF8_STRING"), b"x" * PIECE)
                    owner.xlib.XSync(owner.display, 0)
                    incr[2] = 1
                else:
                    os._exit(0)  # half-way, as a program that crashes
            continue
        if event.type != SELECTION_REQUEST:
            continue
        request = event.request
        if mode == "manager":
            if request.target == owner.atom("SAVE_TARGETS"):
                owner.clipboard = owner.atom("CLIPBOARD")
                text = owner.read_clipboard()
                print(f"saved {text.hex() if text is not None else 'nothing'}", flush=True)
                owner.clipboard = owner.atom("CLIPBOARD_MANAGER")
                owner.answer(request, request.property or owner.atom("SAVE_TARGETS"))
            else:
                owner.answer(request, 0)
        elif mode == "serve":
            target, data = args[0], bytes.fromhex(args[1])
            type_name = args[2] if len(args) > 2 else target
            if request.target == targets:
                owner.answer_targets(request, [target])
            elif request.target == owner.atom(target):
                owner.put(request.requestor, request.property, owner.atom(type_name), data,
                          32 if type_name == "INTEGER" else 8)
                owner.answer(request, request.property)
            else:
                owner.answer(request, 0)
            print("answered", flush=True)
        elif mode == "many-targets":
            if request.target == targets:
                owner.answer_atoms(request, fresh)
            elif request.target == owner.atom("UTF8_STRING"):
                owner.put(request.requestor, request.property, request.target,
                          bytes.fromhex(args[1]))
                owner.answer(request, request.property)
            else:
                owner.answer(request, 0)
        elif mode == "late":
            if request.target == targets:
                owner.answer_targets(request, ["UTF8_STRING"])
            elif request.target == owner.atom("UTF8_STRING"):
                print("asked", flush=True)
                time.sleep(float(args[0]))
                owner.put(request.requestor, request.property, request.target,
                          bytes.fromhex(args[1]))
                owner.answer(request, request.property)
            else:
                owner.answer(request, 0)
        elif request.target == targets:
            owner.answer_targets(request, TEXT_FORMS)
        elif mode == "refuse":
            owner.answer(request, 0)
        elif mode == "stall":
            pass
        elif mode == "hand-on":
            owner.own(owner.new_window())
        elif mode == "die-mid-incr":
            size = int(args[0])
            owner.xlib.XSelectInput(owner.display, request.requestor, PROPERTY_CHANGE_MASK)
            owner.put(request.requestor, request.property, owner.atom("INCR"),
                      size.to_bytes(4, "little"), 32)
            owner.answer(request, request.property)
            incr = [request.requestor, request.property, 0]
        elif mode in ("incr", "endless-incr"):
            announced = int(args[0]) if mode == "incr" else PIECE
            owner.xlib.XSelectInput(owner.display, request.requestor, PROPERTY_CHANGE_MASK)
            owner.put(request.requestor, request.property, owner.atom("INCR"),
                      announced.to_bytes(4, "little"), 32)
            owner.answer(request, request.property)
            given = [(piece.split(":")[0], bytes.fromhex(piece.split(":")[1]))
                     for piece in args[1:]] if mode == "incr" else []
            pieces = [request.requestor, request.property, given]


if __name__ == "__main__":
    main()
