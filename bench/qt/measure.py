"""harumo against its baselines, side by side in one run on one private Xvfb.

- start: from the start of the process until its window shows its finished picture (every pixel
  as it stays once painting is over), against a bare Qt window with the same flags and size that
  draws one Latin and one Japanese label: the least a window showing slots can cost. The empty
  bare window is shown for information. Rounds are paired and interleaved (the order alternates),
  and each row prints the median of the per-round ratios with the spread of the middle half;
- peak memory of the same runs: VmHWM from /proc/PID/status, read while the program still runs;
- idle CPU and wake-ups: processor time and voluntary context switches of every thread over a
  few seconds of a shown, untouched window;
- 50 MB through the clipboard: a paste into a slot and a copy out of it, against xclip handing
  the same bytes to xclip, and the peak memory against the text after the paste and once the
  copy has been read;
- a second start on the same slot file: from its start until it has handed over to the running
  program and ended, against the labelled bare window's start until its finished picture;
- a large board (20 slots of 10 MB of real text: Japanese prose with CR LF, indented code with
  LF and tabs): the start against an empty start plus a plain read of the file, the memory the
  board adds against the file, and the close's save against an empty close plus a plain write,
  flush and rename of the same bytes, in paired rounds whose order turns.

    measure.py <harumo executable> <bare window executable>

HARUMO_BENCH_ROUNDS sets the number of start rounds (default 40), HARUMO_BENCH_LARGE_ROUNDS those
of the large board (default 7), HARUMO_BENCH_LARGE_ONLY=1 measures only the large board;
HARUMO_BENCH_START_ONLY=1 stops
after the start, memory and second-start rows; HARUMO_BENCH_CLIPBOARD_ONLY=1 measures only the
clipboard rows.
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

ROUNDS = int(os.environ.get("HARUMO_BENCH_ROUNDS", "40"))
START_ONLY = os.environ.get("HARUMO_BENCH_START_ONLY") == "1"
LARGE_ONLY = os.environ.get("HARUMO_BENCH_LARGE_ONLY") == "1"
CLIPBOARD_ONLY = os.environ.get("HARUMO_BENCH_CLIPBOARD_ONLY") == "1"
IDLE_SECONDS = 5
CLIPBOARD_RUNS = 3
CLIPBOARD_BYTES = 50 * 1024 * 1024
LARGE_SLOT_BYTES = 10 * 1024 * 1024
LARGE_RUNS = int(os.environ.get("HARUMO_BENCH_LARGE_ROUNDS", "7"))
SECOND_STARTS = 10
SETTLE_SECONDS = 1.5
MAP_NOTIFY = 19
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
Z_PIXMAP = 2


class Screen:
    """Watches the root window for windows being mapped, and reads whole windows' pixels."""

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

    def next_mapped(self, timeout=30):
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

    def picture(self, window, place=None):
        """The window's pixels (or those of a place in it: left, top, width, height) as raw
        bytes, or None while they cannot be read."""
        attributes = self.x.attributes(window)
        if attributes is None:
            return None
        left, top, width, height = place or (0, 0, attributes.width, attributes.height)
        image = self.x.xlib.XGetImage(self.x.display, window, left, top, width, height,
                                      0xFFFFFFFF, Z_PIXMAP)
        if not image:
            return None
        try:
            contents = image.contents
            return ctypes.string_at(contents.data, contents.bytes_per_line * height)
        finally:
            destroy = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p)(image.contents.funcs[1])
            destroy(image)


# -- what the kernel says of a process --------------------------------------------------------

def status_kib(pid, field):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    raise KeyError(field)


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime + stime, all threads


def wakeups(pid):
    """Voluntary context switches of every thread: each is a wait that ended."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{task}/status") as status:
            for line in status:
                if line.startswith("voluntary_ctxt_switches:"):
                    total += int(line.split()[1])
    return total


def end(process, timeout=120):
    """Ends the program as a logout would and returns how long its close took."""
    began = time.monotonic()
    process.send_signal(signal.SIGTERM)
    process.wait(timeout=timeout)
    return time.monotonic() - began


# -- starting until the finished picture ------------------------------------------------------

class Program:
    def __init__(self, name, argv, folder, prepare=None):
        self.name = name
        self.argv = argv
        self.folder = folder
        self.prepare = prepare or (lambda: None)
        self.finished = None  # the picture once painting is over

    def launch(self, desktop, screen):
        self.prepare()
        screen.drain()
        began = time.monotonic()
        process = desktop.start(self.argv, cwd=self.folder, log_name=self.name)
        window = screen.next_mapped()
        return process, window, began

    def learn_picture(self, desktop, screen):
        """One unmeasured start, which also warms every cache, shows the finished picture."""
        process, window, _ = self.launch(desktop, screen)
        time.sleep(SETTLE_SECONDS)
        self.finished = screen.picture(window)
        time.sleep(0.3)
        if screen.picture(window) != self.finished:
            raise RuntimeError(f"{self.name} does not hold still once painted")
        end(process)

    def timed_start(self, desktop, screen, timeout=60):
        process, window, began = self.launch(desktop, screen)
        deadline = began + timeout
        while screen.picture(window) != self.finished:
            if time.monotonic() > deadline:
                raise TimeoutError(f"{self.name} never showed its finished picture")
            time.sleep(0.0002)
        seconds = time.monotonic() - began
        peak = status_kib(process.pid, "VmHWM")
        return process, window, seconds, peak


def quartiles(values):
    values = sorted(values)
    q = statistics.quantiles(values, n=4) if len(values) > 1 else [values[0]] * 3
    return q[0], statistics.median(values), q[2]


def measure_start(desktop, screen, programs, rounds):
    """Paired rounds; the order of the programs turns every round, so that neither always
    starts on a machine the other has just warmed."""
    results = {program.name: ([], []) for program in programs}
    for round_number in range(rounds):
        shift = round_number % len(programs)
        for program in programs[shift:] + programs[:shift]:
            process, _, seconds, peak = program.timed_start(desktop, screen)
            end(process)
            results[program.name][0].append(seconds)
            results[program.name][1].append(peak)
    return results


def paired_row(name, values, baselines, unit, scale, aim=None):
    ratios = [value / baseline for value, baseline in zip(values, baselines)]
    low, middle, high = quartiles(ratios)
    aim_text = ""
    if aim is not None:
        aim_text = f"   aim {aim}x: {'ok' if middle <= aim else 'over the aim'}"
    print(f"{name:<34}{scale * statistics.median(values):>9.1f} {unit:<4}"
          f"{scale * statistics.median(baselines):>9.1f} {unit:<4}{middle:>7.2f}x"
          f"  ({low:.2f}-{high:.2f}){aim_text}")


def plain_row(name, value, baseline, unit, aim=None):
    ratio = value / baseline if baseline else float("inf")
    aim_text = ""
    if aim is not None:
        aim_text = f"   aim {aim}x: {'ok' if ratio <= aim else 'over the aim'}"
    print(f"{name:<34}{value:>9.1f} {unit:<4}{baseline:>9.1f} {unit:<4}{ratio:>7.2f}x{aim_text}")


# -- the slot files ---------------------------------------------------------------------------

def filled_slot_file(folder):
    lines = ["[DATA]"]
    flags = "GCR"
    for n in range(20):
        lines.append(f"K{n}={flags[n % 3]}スロット {n}: a line of text@[CRLF]and a second one")
    with open(os.path.join(folder, "date.ini"), "w", encoding="utf-8") as file:
        file.write("\r\n".join(lines) + "\r\n")


# The kinds of text people keep in a slot: Japanese prose with CR LF, and indented code with LF,
# tabs, mail addresses and now and then a marker typed into it.
PROSE_LINES = [
    "今朝は駅まで歩いたが、雨が強くなったので途中からバスに乗ることにした。",
    "会議の資料は三部に分けて、来週の火曜日までに共有フォルダへ置いてください。",
    "古い写真を整理していたら、子どもの頃に住んでいた町の商店街が写っていた。",
    "",
    "  引用: 短い文と長い文を交互に置くと、読み手の呼吸が整いやすい。",
]
CODE_LINES = [
    "static int total(const int* values, int count) {",
    "\tint sum = 0;",
    "\tfor (int i = 0; i < count; ++i) {",
    "\t\tsum += values[i]; // see admin@example.org",
    "\t}",
    "\treturn sum; /* split at @[LF] in the old format */",
    "}",
    "",
]


def stored_value(text):
    """The slot file's form of a text: markers for line breaks, an "@" that would start a marker
    kept by its own marker, and a leading space behind @[SP]."""
    out = []
    i = 0
    markers = ("@[CRLF]", "@[LF]", "@[CR]", "@[@]")
    while i < len(text):
        c = text[i]
        if c == "\r" and text[i + 1:i + 2] == "\n":
            out.append("@[CRLF]")
            i += 2
            continue
        if c in "\r\n":
            out.append("@[CR]" if c == "\r" else "@[LF]")
        elif c == "@" and text.startswith(markers, i):
            out.append("@[@]")
        else:
            out.append(c)
        i += 1
    value = "".join(out)
    return "@[SP]" + value if text.startswith((" ", "@[SP]")) else value


def real_text(n):
    lines, end = (PROSE_LINES, "\r\n") if n % 2 == 0 else (CODE_LINES, "\n")
    block = end.join(lines) + end
    repeat = LARGE_SLOT_BYTES // len(block.encode()) + 1
    text = (block * repeat).encode()[:LARGE_SLOT_BYTES].decode("utf-8", "ignore")
    return text.rstrip("\r")  # no CR left alone by the cut


def large_slot_file(folder):
    """Twenty slots of 10 MB of real text; returns the path and the bytes of text."""
    path = os.path.join(folder, "date.ini")
    if not hasattr(large_slot_file, "cache"):
        texts = [real_text(n) for n in range(2)]
        stored = b"[DATA]\r\n"
        for n in range(20):
            stored += f"K{n}={'CRG'[n % 3]}".encode() + stored_value(texts[n % 2]).encode() + b"\r\n"
        large_slot_file.cache = stored, sum(len(texts[n % 2].encode()) for n in range(20))
    stored, text_bytes = large_slot_file.cache
    with open(path, "wb") as file:
        file.write(stored)
    return path, text_bytes


def empty_slot_file(folder):
    path = os.path.join(folder, "date.ini")
    if os.path.exists(path):
        os.remove(path)


def plain_read(path):
    """What any program must pay to have the file's bytes in memory: one read into one buffer."""
    began = time.monotonic()
    with open(path, "rb") as file:
        data = file.read()
    seconds = time.monotonic() - began
    del data
    return seconds


def plain_write(path, size):
    """What any program must pay to keep size bytes safely in place of a file of that size: write,
    flush, rename over it (which frees the old file's pages and blocks), flush the folder."""
    chunk = b"x" * (1 << 20)
    temporary = path + ".bench"
    began = time.monotonic()
    with open(temporary, "wb") as file:
        for _ in range(size // len(chunk)):
            file.write(chunk)
        file.flush()
        os.fsync(file.fileno())
    os.rename(temporary, path)
    folder = os.open(os.path.dirname(path), os.O_RDONLY)
    os.fsync(folder)
    os.close(folder)
    return time.monotonic() - began


# -- the measures after the start -------------------------------------------------------------

def measure_idle(desktop, screen, program):
    process, _, _, _ = program.timed_start(desktop, screen)
    time.sleep(1)
    ticks, woken = cpu_ticks(process.pid), wakeups(process.pid)
    time.sleep(IDLE_SECONDS)
    used = (cpu_ticks(process.pid) - ticks) / os.sysconf("SC_CLK_TCK")
    woken = wakeups(process.pid) - woken
    end(process)
    return used, woken


def xclip_round(desktop, text):
    desktop.clipboard_put(text)
    began = time.monotonic()
    data = desktop.clipboard_get(timeout=120)
    seconds = time.monotonic() - began
    assert data == text, "xclip lost bytes"
    return seconds


def measure_second_start(desktop, screen, program, rounds):
    """The running program's window comes to the front; the second start only asks for that."""
    process, _, _ = program.launch(desktop, screen)
    time.sleep(SETTLE_SECONDS)
    seconds = []
    for _ in range(rounds):
        began = time.monotonic()
        again = desktop.start(program.argv, cwd=program.folder, log_name="again")
        if again.wait(timeout=60) != 0:
            raise RuntimeError("the second start did not hand over")
        seconds.append(time.monotonic() - began)
    end(process)
    return seconds


def measure_clipboard(desktop, screen, program, text):
    baseline = [xclip_round(desktop, text) for _ in range(CLIPBOARD_RUNS)]
    pastes, copies, peaks, served_peaks = [], [], [], []
    for _ in range(CLIPBOARD_RUNS):
        process, window, _, _ = program.timed_start(desktop, screen)
        left, top, _, _ = desktop.geometry(window)
        paste = layout.centre(layout.button("ComP", 0))
        copy = layout.centre(layout.button("Command1", 0))
        label = layout.inside(layout.button("Command1", 0))
        empty_label = screen.picture(window, label)
        desktop.clipboard_put(text)
        xclip_owner = desktop.clipboard_owner()
        before = status_kib(process.pid, "VmRSS")
        began = time.monotonic()
        # Clicks during a paste are dropped, so the copy follows once the label shows: the
        # paste is done, and the copy has taken the clipboard a few milliseconds later.
        screen.click(left + paste[0], top + paste[1])
        wait_until(lambda: screen.picture(window, label) not in (None, empty_label),
                   "the paste", timeout=120, step=0.0005)
        screen.click(left + copy[0], top + copy[1])
        wait_until(lambda: desktop.clipboard_owner() not in (0, xclip_owner), "the copy",
                   timeout=120, step=0.0005)
        pastes.append(time.monotonic() - began)
        peaks.append((status_kib(process.pid, "VmHWM") - before) * 1024 / len(text))
        began = time.monotonic()
        data = desktop.clipboard_get(timeout=120)
        copies.append(time.monotonic() - began)
        served_peaks.append((status_kib(process.pid, "VmHWM") - before) * 1024 / len(text))
        assert data == text, "harumo lost bytes"
        end(process)
    return baseline, pastes, copies, peaks, served_peaks


def measure_large_board(desktop, screen, program_for, folder):
    """Paired rounds of: an empty start and close, a plain read and write of the file's bytes, a
    start and close of the large board. The close saves: the slot file is written at every close."""
    path, text_bytes = large_slot_file(folder)
    file_bytes = os.path.getsize(path)
    empty = program_for("empty", lambda: empty_slot_file(folder))
    large = program_for("large", lambda: large_slot_file(folder))
    empty.learn_picture(desktop, screen)
    large.learn_picture(desktop, screen)
    rows = {name: [] for name in ("empty start", "large start", "read", "empty close",
                                  "large close", "write", "empty peak", "large peak")}
    for round_number in range(LARGE_RUNS):
        def run_empty():
            process, _, seconds, peak = empty.timed_start(desktop, screen)
            rows["empty start"].append(seconds)
            rows["empty peak"].append(peak)
            rows["empty close"].append(end(process))

        def run_plain():
            large_slot_file(folder)
            rows["read"].append(plain_read(path))
            rows["write"].append(plain_write(path, file_bytes))

        def run_large():
            process, _, seconds, peak = large.timed_start(desktop, screen, timeout=300)
            rows["large start"].append(seconds)
            rows["large peak"].append(peak)
            rows["large close"].append(end(process, timeout=300))

        steps = [run_empty, run_plain, run_large]
        shift = round_number % len(steps)
        for step in steps[shift:] + steps[:shift]:
            step()
    return rows, text_bytes, file_bytes


def print_large(large, text_bytes, file_bytes):
    starts = [e + r for e, r in zip(large["empty start"], large["read"])]
    paired_row("large board: start", large["large start"], starts, "ms", 1000, 1.2)
    added = [(p - e) * 1024 for p, e in zip(large["large peak"], large["empty peak"])]
    paired_row("large board: memory added / file", added, [file_bytes] * len(added), "MiB",
               1 / 2**20, 1.0)
    closes = [e + w for e, w in zip(large["empty close"], large["write"])]
    paired_row("large board: close (save)", large["large close"], closes, "ms", 1000, 1.2)
    print(f"  ({text_bytes} bytes of real text in a {file_bytes}-byte file, {LARGE_RUNS} rounds; "
          f"baselines: an empty start plus a plain read, an empty close plus a plain write, "
          f"flush and rename)")


def print_start(started):
    harumo_times, harumo_peaks = started["harumo"]
    labelled_times, labelled_peaks = started["labelled"]
    bare_times, bare_peaks = started["bare"]
    print(f"{'':<34}{'harumo':>14}{'baseline':>14}{'ratio':>8}  (middle half)")
    paired_row("start until the finished picture", harumo_times, labelled_times, "ms", 1000, 0.9)
    paired_row("  empty bare window (information)", bare_times, labelled_times, "ms", 1000)
    paired_row("peak memory (VmHWM)", harumo_peaks, labelled_peaks, "MiB", 1 / 1024, 1.0)
    paired_row("  empty bare window (information)", bare_peaks, labelled_peaks, "MiB", 1 / 1024)
    # A second start connects to the display as every start does, then makes one round trip to
    # the running program: about what a bare window costs to show.
    plain_row("second start: hand over and end", 1000 * statistics.median(started["second"]),
              1000 * statistics.median(labelled_times), "ms", 1.5)


def print_clipboard(clipboard, text):
    baseline, pastes, copies, peaks, served_peaks = clipboard
    plain_row("paste 50 MB, take it back", 1000 * statistics.median(pastes),
              1000 * statistics.median(baseline), "ms", 1.3)
    plain_row("50 MB read from harumo", 1000 * statistics.median(copies),
              1000 * statistics.median(baseline), "ms", 1.3)
    print(f"{'paste peak memory / text':<34}{statistics.median(peaks):>9.2f}x"
          f"{'':>19}aim 2.0x: {'ok' if statistics.median(peaks) <= 2.0 else 'over the aim'}")
    served = statistics.median(served_peaks)
    print(f"{'  and once the copy is read':<34}{served:>9.2f}x"
          f"{'':>19}aim 2.0x: {'ok' if served <= 2.0 else 'over the aim'}")
    print(f"the clipboard against xclip -o reading from xclip -i, {CLIPBOARD_RUNS} transfers of "
          f"{len(text)} bytes")


def main():
    harumo, bare = (os.path.abspath(arg) for arg in sys.argv[1:3])
    with tempfile.TemporaryDirectory(prefix="harumo-bench-") as workdir:
        folder = os.path.join(workdir, "program")
        harumo = copy_program(harumo, folder)
        bare_folder = os.path.join(workdir, "bare")
        os.makedirs(bare_folder)
        with Desktop(tray=False, workdir=os.path.join(workdir, "desktop")) as desktop:
            screen = Screen(desktop)
            if LARGE_ONLY:
                print_large(*measure_large_board(
                    desktop, screen,
                    lambda name, prepare: Program(name, [harumo], folder, prepare), folder))
                return
            programs = [
                Program("harumo", [harumo], folder, lambda: filled_slot_file(folder)),
                Program("labelled", [bare, "--labels"], bare_folder),
                Program("bare", [bare], bare_folder),
            ]
            if not CLIPBOARD_ONLY:
                for program in programs:
                    program.learn_picture(desktop, screen)
                started = measure_start(desktop, screen, programs, ROUNDS)
                started["second"] = measure_second_start(desktop, screen, programs[0],
                                                         SECOND_STARTS)
                if START_ONLY:
                    print_start(started)
                    return
                idle_harumo = measure_idle(desktop, screen, programs[0])
                idle_bare = measure_idle(desktop, screen, programs[1])
            text = ("クリップボード 50 MB benchmark line 0123456789\n" * 1200000).encode()
            text = text[:CLIPBOARD_BYTES].decode("utf-8", "ignore").encode()
            empty = Program("harumo-empty", [harumo], folder, lambda: empty_slot_file(folder))
            empty.learn_picture(desktop, screen)
            clipboard = measure_clipboard(desktop, screen, empty, text)
            if CLIPBOARD_ONLY:
                print_clipboard(clipboard, text)
                return
            large, text_bytes, file_bytes = measure_large_board(
                desktop, screen, lambda name, prepare: Program(name, [harumo], folder, prepare),
                folder)

    print_start(started)
    print_clipboard(clipboard, text)
    print_large(large, text_bytes, file_bytes)
    print(f"{'idle CPU over %d s' % IDLE_SECONDS:<34}{idle_harumo[0]:>9.2f} s   "
          f"{idle_bare[0]:>9.2f} s   aim: none at all")
    print(f"{'idle wake-ups over %d s' % IDLE_SECONDS:<34}{idle_harumo[1]:>9d}     "
          f"{idle_bare[1]:>9d}")
    print(f"baselines: start and memory against a bare Qt window with the same flags and size "
          f"drawing one Latin and one Japanese label, {ROUNDS} paired rounds; the clipboard "
          f"against xclip -o reading from xclip -i, {CLIPBOARD_RUNS} transfers of {len(text)} "
          f"bytes.")


if __name__ == "__main__":
    main()
