"""harumo against its baselines, side by side in one run on one private Xvfb:

- start: from the start of the process until its window is on the screen, painted (a pixel of
  the last row shows its colour), against a bare Qt window with the same flags and size; the
  same bare window drawing a single letter shows how much of that is the font system's start;
- peak memory of the same runs (the kernel's maximum resident set, from wait4);
- idle CPU: processor time used over a few seconds of a shown, untouched window;
- 5 MB through the clipboard: a paste into a slot and a copy out of it, against xclip handing
  the same bytes to xclip.

    measure.py <harumo executable> <bare window executable>
"""

import ctypes
import os
import signal
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tests", "e2e"))
import harumo_layout as layout  # noqa: E402
from desktop import Desktop, _XEvent, copy_program, wait_until  # noqa: E402

RUNS = 15
IDLE_SECONDS = 5
CLIPBOARD_RUNS = 5
CLIPBOARD_BYTES = 5 * 1024 * 1024
MAP_NOTIFY = 19
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
GREY = (224, 224, 224)
GREEN = (128, 255, 128)
# A point in the last row's copy button, which a bare window fills with its background.
PROBE = layout.centre(layout.button("Command1", 19))


class Screen:
    """Watches the root window for windows being mapped, and reads single pixels."""

    def __init__(self, desktop):
        self.x = desktop.x
        xlib = self.x.xlib
        xlib.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        xlib.XPending.argtypes = [ctypes.c_void_p]
        xlib.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(_XEvent)]
        xlib.XSelectInput(self.x.display, self.x.root, SUBSTRUCTURE_NOTIFY_MASK)
        xlib.XSync(self.x.display, 0)
        self.drain()

    def click(self, x, y):
        """A left click through XTEST from this process: no helper program to start, so the
        clock measures harumo and not the tool."""
        if not hasattr(self, "xtst"):
            self.xtst = ctypes.CDLL("libXtst.so.6")
            self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int,
                                                       ctypes.c_int, ctypes.c_int, ctypes.c_ulong]
            self.xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint,
                                                       ctypes.c_int, ctypes.c_ulong]
        self.xtst.XTestFakeMotionEvent(self.x.display, -1, x, y, 0)
        self.xtst.XTestFakeButtonEvent(self.x.display, 1, 1, 0)
        self.xtst.XTestFakeButtonEvent(self.x.display, 1, 0, 0)
        self.x.xlib.XFlush(self.x.display)

    def drain(self):
        event = _XEvent()
        while self.x.xlib.XPending(self.x.display):
            self.x.xlib.XNextEvent(self.x.display, ctypes.byref(event))

    def next_mapped(self, timeout=20):
        event = _XEvent()
        words = ctypes.cast(ctypes.byref(event), ctypes.POINTER(ctypes.c_ulong * 24)).contents
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            while self.x.xlib.XPending(self.x.display):
                self.x.xlib.XNextEvent(self.x.display, ctypes.byref(event))
                if event.xclient.type == MAP_NOTIFY:
                    return words[5]  # XMapEvent.window
            time.sleep(0.0005)
        raise TimeoutError("no window was mapped")

    def pixel(self, window, x, y):
        image = self.x.xlib.XGetImage(self.x.display, window, x, y, 1, 1, 0xFFFFFFFF, 2)
        if not image:
            return None
        data = image.contents.data
        value = (data[2], data[1], data[0])
        destroy = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p)(image.contents.funcs[1])
        destroy(image)
        return value


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime + stime


def end(process):
    process.send_signal(signal.SIGTERM)
    _, status, usage = os.wait4(process.pid, 0)
    process.returncode = os.waitstatus_to_exitcode(status)
    return usage.ru_maxrss  # KiB


def start_until_shown(desktop, screen, argv, cwd, colour):
    screen.drain()
    began = time.monotonic()
    process = desktop.start(argv, cwd=cwd)
    window = screen.next_mapped()
    deadline = began + 20
    while screen.pixel(window, *PROBE) != colour:
        if time.monotonic() > deadline:
            raise TimeoutError(f"{argv[0]} never showed {colour}")
        time.sleep(0.0002)
    return process, window, time.monotonic() - began


def filled_slot_file(folder):
    lines = ["[DATA]"]
    flags = "GCR"  # the last row, which the start measure looks at, unlocked
    for n in range(20):
        lines.append(f"K{n}={flags[n % 3]}スロット {n}: a line of text@[CRLF]and a second one")
    with open(os.path.join(folder, "date.ini"), "w", encoding="utf-8") as file:
        file.write("\r\n".join(lines) + "\r\n")


def measure_start(desktop, screen, harumo, bare, folder):
    results = {"harumo": ([], []), "bare": ([], []), "letter": ([], [])}
    for _ in range(RUNS):
        for name, argv, colour in (("bare", [bare], GREEN), ("harumo", [harumo], GREY),
                                   ("letter", [bare, "--letter"], GREEN)):
            if name == "harumo":
                filled_slot_file(folder)
            process, _, seconds = start_until_shown(desktop, screen, argv, folder, colour)
            times, memory = results[name]
            times.append(seconds)
            memory.append(end(process))
    return results


def measure_idle(desktop, screen, argv, folder, colour):
    process, _, _ = start_until_shown(desktop, screen, argv, folder, colour)
    time.sleep(1)
    before = cpu_ticks(process.pid)
    time.sleep(IDLE_SECONDS)
    used = cpu_ticks(process.pid) - before
    end(process)
    return used / os.sysconf("SC_CLK_TCK")


def xclip_read(desktop):
    began = time.monotonic()
    data = desktop.clipboard_get()
    return time.monotonic() - began, data


def measure_clipboard(desktop, screen, harumo, folder, text):
    baseline, pastes, copies = [], [], []
    for _ in range(CLIPBOARD_RUNS):
        desktop.clipboard_put(text)
        seconds, data = xclip_read(desktop)
        assert data == text, "xclip lost bytes"
        baseline.append(seconds)
    os.remove(os.path.join(folder, "date.ini"))  # row 0 unlocked and empty
    process, window, _ = start_until_shown(desktop, screen, [harumo], folder, GREY)
    left, top, _, _ = desktop.geometry(window)
    paste = layout.centre(layout.button("ComP", 0))
    copy = layout.centre(layout.button("Command1", 0))
    for _ in range(CLIPBOARD_RUNS):
        desktop.clipboard_put(text)
        xclip_owner = desktop.clipboard_owner()
        began = time.monotonic()
        # The copy click waits in the queue behind the paste: once harumo owns the clipboard,
        # the paste is done (and the copy has taken the clipboard, a few milliseconds more).
        screen.click(left + paste[0], top + paste[1])
        screen.click(left + copy[0], top + copy[1])
        wait_until(lambda: desktop.clipboard_owner() not in (0, xclip_owner), "the copy",
                   timeout=60, step=0.0005)
        pastes.append(time.monotonic() - began)
        seconds, data = xclip_read(desktop)
        assert data == text, "harumo lost bytes"
        copies.append(seconds)
    memory = end(process)
    return baseline, pastes, copies, memory


def row(name, value, baseline, unit, aim):
    ratio = value / baseline if baseline else float("inf")
    verdict = "ok" if ratio <= aim else "over the aim"
    print(f"{name:<28}{value:>10.1f} {unit:<4}{baseline:>10.1f} {unit:<4}{ratio:>7.2f}x"
          f"   aim {aim}x: {verdict}")


def main():
    harumo, bare = (os.path.abspath(arg) for arg in sys.argv[1:3])
    with tempfile.TemporaryDirectory(prefix="harumo-bench-") as workdir:
        folder = os.path.join(workdir, "program")
        harumo = copy_program(harumo, folder)
        with Desktop(tray=False, workdir=os.path.join(workdir, "desktop")) as desktop:
            screen = Screen(desktop)
            started = measure_start(desktop, screen, harumo, bare, folder)
            idle_harumo = measure_idle(desktop, screen, [harumo], folder, GREY)
            idle_bare = measure_idle(desktop, screen, [bare], folder, GREEN)
            text = ("クリップボード 5 MB benchmark line 0123456789\n" * 200000).encode()
            text = text[:CLIPBOARD_BYTES].decode("utf-8", "ignore").encode()
            baseline, pastes, copies, memory = measure_clipboard(desktop, screen, harumo,
                                                                 folder, text)

    print(f"{'':<28}{'harumo':>15}{'baseline':>15}{'ratio':>8}")
    row("start until shown (median)", 1000 * statistics.median(started["harumo"][0]),
        1000 * statistics.median(started["bare"][0]), "ms", 1.5)
    row("  bare window with a letter", 1000 * statistics.median(started["letter"][0]),
        1000 * statistics.median(started["bare"][0]), "ms", 1.5)
    row("peak memory (median)", statistics.median(started["harumo"][1]) / 1024,
        statistics.median(started["bare"][1]) / 1024, "MiB", 1.2)
    row("  bare window with a letter", statistics.median(started["letter"][1]) / 1024,
        statistics.median(started["bare"][1]) / 1024, "MiB", 1.2)
    row("paste 5 MB, take it back", 1000 * statistics.median(pastes),
        1000 * statistics.median(baseline), "ms", 1.5)
    row("5 MB read from harumo", 1000 * statistics.median(copies),
        1000 * statistics.median(baseline), "ms", 1.5)
    print(f"{'idle CPU over %d s' % IDLE_SECONDS:<28}{idle_harumo:>10.2f} s   "
          f"{idle_bare:>10.2f} s   aim: none at all")
    print(f"{'peak memory, 5 MB slot':<28}{memory / 1024:>10.1f} MiB")
    print(f"baselines: a bare Qt window with the same flags and size; xclip -o reading from "
          f"xclip -i. {RUNS} starts each, {CLIPBOARD_RUNS} transfers of {len(text)} bytes.")


if __name__ == "__main__":
    main()
