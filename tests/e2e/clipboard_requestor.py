"""A program that asks the clipboard's owner for text and then never takes it, as a requestor
that hangs or means harm does.

    clipboard_requestor.py hold <count> <target>   asks <count> times at once for <target>, each
                                                   into a property of its own, and takes none of
                                                   the pieces of the incremental transfers the
                                                   owner starts; prints "held <n>", n the answers
                                                   that announced one, and waits to be killed

libX11 through ctypes; the display comes from $DISPLAY.
"""

import ctypes
import sys
import time

from clipboard_owner import SELECTION_NOTIFY, Owner


def main():
    mode, count, target = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    if mode != "hold":
        sys.exit(f"no mode {mode}")
    requestor = Owner()
    properties = requestor.atoms([f"HARUMO_TEST_HELD_{i}" for i in range(count)])
    for prop in properties:
        requestor.xlib.XConvertSelection(requestor.display, requestor.clipboard,
                                         requestor.atom(target), prop, requestor.window, 0)
    requestor.xlib.XFlush(requestor.display)
    answered = []
    for event in requestor.events():
        if event.type == SELECTION_NOTIFY and event.notify.requestor == requestor.window:
            answered.append(event.notify.property)
            if len(answered) == count:
                break
    incr = requestor.atom("INCR")
    held = 0
    for prop in answered:
        kind, bits, items, after = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_ulong(), \
            ctypes.c_ulong()
        data = ctypes.c_void_p()
        if prop and requestor.xlib.XGetWindowProperty(
                requestor.display, requestor.window, prop, 0, 1, 0, 0, ctypes.byref(kind),
                ctypes.byref(bits), ctypes.byref(items), ctypes.byref(after),
                ctypes.byref(data)) == 0:
            held += kind.value == incr
            if data:
                requestor.xlib.XFree(data)
    print(f"held {held}", flush=True)
    while True:
        time.sleep(60)


if __name__ == "__main__":
    main()
