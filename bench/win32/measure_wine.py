"""harumo.exe against a bare Win32 window, side by side in one run under Wine on one private Xvfb.

- start: from the start of the process until its window shows its finished picture, against a
  bare Win32 tool window of the same styles and client size that draws one Latin and one
  Japanese label (bare_window_win32.exe). Rounds are paired and interleaved, and each row prints
  the median of the per-round ratios with the spread of the middle half;
- peak working set of the same runs: VmHWM of the Wine process, read as the finished picture
  shows and again half a second later, once what a program leaves for after its first picture
  is done too;
- a large board (20 slots of 10 MB of real text): the start against an empty start plus a plain
  read of the file, and the close's save against an empty close plus a plain write, flush and
  rename of the same bytes, in paired rounds whose order turns, each row the median of the
  per-round ratios with the spread of the middle half.

One Wine server runs for the whole measurement, as Windows itself does for every program, so
that neither side pays for starting it; and a program that shows nothing holds Wine's session
(its desktop and services) open throughout, as the shell does on Windows: otherwise Wine ends
the session a moment after its last program, and a start after a pause, as the large board's
after its file is written, would pay about a second for starting it again.

    measure_wine.py <harumo.exe> <bare_window_win32.exe> <build folder>

HARUMO_BENCH_ROUNDS sets the number of start rounds (default 20); HARUMO_BENCH_START_ONLY=1
stops after the start rows; HARUMO_BENCH_LARGE_ROUNDS sets the large board's rounds (default 5),
HARUMO_BENCH_LARGE_ONLY=1 measures only those; HARUMO_BENCH_EARLIER=<harumo.exe> adds an earlier
build to the same interleaved rounds, the start's and the large board's, and rows of this build
against it, to tell what a change gained.
"""

import os
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "qt"))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "e2e"))
import measure as qt_measure  # noqa: E402
from desktop import Desktop, copy_program  # noqa: E402
from large_board import real_text_slot_file  # noqa: E402

RUNNER = os.path.join(HERE, "..", "..", "tests", "wine", "run_in_wine.sh")
ROUNDS = int(os.environ.get("HARUMO_BENCH_ROUNDS", "20"))
START_ONLY = os.environ.get("HARUMO_BENCH_START_ONLY") == "1"
EARLIER = os.environ.get("HARUMO_BENCH_EARLIER")
LARGE_ONLY = os.environ.get("HARUMO_BENCH_LARGE_ONLY") == "1"
LARGE_RUNS = int(os.environ.get("HARUMO_BENCH_LARGE_ROUNDS", "5"))
SETTLE_SECONDS = 3.0
SETTLED_SECONDS = 0.5


class WineScreen(qt_measure.Screen):
    def next_mapped(self, timeout=60):
        """Wine maps a few windows of its own (the hidden desktop, an IME window): only one of
        a top-level window's size counts."""
        deadline = time.monotonic() + timeout
        while True:
            window = super().next_mapped(max(0.1, deadline - time.monotonic()))
            attributes = self.x.attributes(window)
            if attributes is not None and attributes.width >= 150 and attributes.height >= 300:
                return window


class WineProgram(qt_measure.Program):
    def __init__(self, name, exe, folder, env, prepare=None):
        super().__init__(name, [RUNNER, exe], folder, prepare)
        self.env = env

    def launch(self, desktop, screen):
        self.prepare()
        screen.drain()
        began = time.monotonic()
        process = desktop.start(self.argv, cwd=self.folder, extra_env=self.env,
                                log_name=self.name)
        window = screen.next_mapped()
        process.window = window
        return process, window, began

    def learn_picture(self, desktop, screen):
        process, window, _ = self.launch(desktop, screen)
        time.sleep(SETTLE_SECONDS)
        self.finished = screen.picture(window)
        time.sleep(0.5)
        if screen.picture(window) != self.finished:
            raise RuntimeError(f"{self.name} does not hold still once painted")
        close(desktop, process)


def close(desktop, process, timeout=300):
    """The close box: WM_DELETE_WINDOW to the window; returns how long until the process ended."""
    began = time.monotonic()
    desktop.x.send_delete_window(process.window)
    process.wait(timeout=timeout)
    return time.monotonic() - began


def measure_start(desktop, screen, programs, rounds):
    """Per program: the times until the finished picture, the peak working set then, and the
    peak once the work that a program leaves for after its first picture is done too."""
    results = {program.name: ([], [], []) for program in programs}
    for round_number in range(rounds):
        shift = round_number % len(programs)
        for program in programs[shift:] + programs[:shift]:
            process, _, seconds, peak = program.timed_start(desktop, screen)
            time.sleep(SETTLED_SECONDS)
            settled = qt_measure.status_kib(process.pid, "VmHWM")
            close(desktop, process)
            results[program.name][0].append(seconds)
            results[program.name][1].append(peak)
            results[program.name][2].append(settled)
    return results


def measure_large_board(desktop, screen, exe, folder, env, earlier=None):
    """Paired rounds of: an empty start and close, a plain read and write of the file's bytes, a
    start and close of the large board, and of the same board by the earlier build (exe, folder)
    when there is one. The order turns every round, so that no step always follows the same one.
    The close saves: the slot file is written at every close."""
    path, text_bytes = real_text_slot_file(folder)
    file_bytes = os.path.getsize(path)
    empty = WineProgram("empty", exe, folder, env, lambda: qt_measure.empty_slot_file(folder))
    large = WineProgram("large", exe, folder, env, lambda: real_text_slot_file(folder))
    empty.learn_picture(desktop, screen)
    large.learn_picture(desktop, screen)
    rows = {name: [] for name in ("empty start", "large start", "read", "empty close",
                                  "large close", "write")}
    steps = []
    if earlier:
        earlier_exe, earlier_folder = earlier
        rows.update({"earlier start": [], "earlier close": []})
        earlier_large = WineProgram("earlier large", earlier_exe, earlier_folder, env,
                                    lambda: real_text_slot_file(earlier_folder))
        earlier_large.learn_picture(desktop, screen)

        def run_earlier():
            process, _, seconds, _ = earlier_large.timed_start(desktop, screen, timeout=300)
            rows["earlier start"].append(seconds)
            rows["earlier close"].append(close(desktop, process))

        steps.append(run_earlier)

    def run_empty():
        process, _, seconds, _ = empty.timed_start(desktop, screen)
        rows["empty start"].append(seconds)
        rows["empty close"].append(close(desktop, process))

    def run_plain():
        real_text_slot_file(folder)
        rows["read"].append(qt_measure.plain_read(path))
        rows["write"].append(qt_measure.plain_write(path, file_bytes))

    def run_large():
        process, _, seconds, _ = large.timed_start(desktop, screen, timeout=300)
        rows["large start"].append(seconds)
        rows["large close"].append(close(desktop, process))

    steps += [run_empty, run_plain, run_large]
    for round_number in range(LARGE_RUNS):
        shift = round_number % len(steps)
        for step in steps[shift:] + steps[:shift]:
            step()
    return rows, text_bytes, file_bytes


def print_large(rows, text_bytes, file_bytes):
    starts = [e + r for e, r in zip(rows["empty start"], rows["read"])]
    qt_measure.paired_row("large board: start", rows["large start"], starts, "ms", 1000, 1.2)
    closes = [e + w for e, w in zip(rows["empty close"], rows["write"])]
    qt_measure.paired_row("large board: close (save)", rows["large close"], closes, "ms", 1000,
                          1.2)
    if "earlier start" in rows:
        qt_measure.paired_row("  start, against the earlier build", rows["large start"],
                              rows["earlier start"], "ms", 1000)
        qt_measure.paired_row("  close, against the earlier build", rows["large close"],
                              rows["earlier close"], "ms", 1000)
    parts = ", ".join(f"{name} {1000 * statistics.median(values):.0f} ms"
                      for name, values in rows.items())
    print(f"  ({text_bytes} bytes of real text in a {file_bytes}-byte file, {LARGE_RUNS} rounds; "
          f"medians: {parts})")


def print_start(started):
    harumo_times, harumo_peaks, harumo_settled = started["harumo"]
    bare_times, bare_peaks, bare_settled = started["labelled"]
    print(f"{'':<34}{'harumo':>14}{'baseline':>14}{'ratio':>8}  (middle half)")
    qt_measure.paired_row("start until the finished picture", harumo_times, bare_times, "ms",
                          1000, 1.1)
    qt_measure.paired_row("peak working set (VmHWM)", harumo_peaks, bare_peaks, "MiB", 1 / 1024,
                          1.1)
    qt_measure.paired_row(f"  the same {SETTLED_SECONDS} s later", harumo_settled, bare_settled,
                          "MiB", 1 / 1024, 1.1)
    if EARLIER:
        earlier_times, earlier_peaks, earlier_settled = started["earlier"]
        qt_measure.paired_row("start, against the earlier build", harumo_times, earlier_times,
                              "ms", 1000)
        qt_measure.paired_row("working set, against the earlier", harumo_peaks, earlier_peaks,
                              "MiB", 1 / 1024)
        qt_measure.paired_row(f"  the same {SETTLED_SECONDS} s later", harumo_settled,
                              earlier_settled, "MiB", 1 / 1024)


def main():
    harumo, bare, build = (os.path.abspath(arg) for arg in sys.argv[1:4])
    with tempfile.TemporaryDirectory(prefix="harumo-wine-bench-") as workdir:
        folder = os.path.join(workdir, "program")
        harumo = copy_program(harumo, folder)
        bare_folder = os.path.join(workdir, "bare")
        bare = copy_program(bare, bare_folder)
        prefix = os.path.join(build, "wine", "bench")
        env = {"HARUMO_BUILD_DIR": build, "WINEPREFIX": prefix}
        subprocess.run([RUNNER, "--prepare"], env={**os.environ, **env}, check=True)
        with Desktop(tray=False, workdir=os.path.join(workdir, "desktop")) as desktop:
            server = desktop.start([RUNNER, "cmd", "/c", "exit"], extra_env=env,
                                   log_name="prefix")
            server.wait(timeout=120)
            keeper = desktop.start(["wineserver", "-f", "-p"],
                                   extra_env={"WINEPREFIX": prefix}, log_name="wineserver")
            try:
                desktop.start([RUNNER, os.path.join(build, "bench", "win32",
                                                    "session_keeper_win32.exe")],
                              extra_env=env, log_name="session")
                screen = WineScreen(desktop)
                programs = [
                    WineProgram("harumo", harumo, folder, env,
                                lambda: qt_measure.filled_slot_file(folder)),
                    WineProgram("labelled", bare, bare_folder, env),
                ]
                if EARLIER:
                    earlier_folder = os.path.join(workdir, "earlier")
                    earlier = copy_program(os.path.abspath(EARLIER), earlier_folder)
                    programs.append(WineProgram("earlier", earlier, earlier_folder, env,
                                                lambda: qt_measure.filled_slot_file(
                                                    earlier_folder)))
                started = None
                if not LARGE_ONLY:
                    for program in programs:
                        program.learn_picture(desktop, screen)
                    started = measure_start(desktop, screen, programs, ROUNDS)
                large = None
                if not START_ONLY:
                    large = measure_large_board(desktop, screen, harumo, folder, env,
                                                (earlier, earlier_folder) if EARLIER else None)
            finally:
                subprocess.run(["wineserver", "-k"], env={**os.environ, "WINEPREFIX": prefix})
                keeper.wait(timeout=30)

    if started is not None:
        print_start(started)
    if large is not None:
        print_large(*large)
    print(f"baselines: start and working set against a bare Win32 tool window of the same size "
          f"drawing one Latin and one Japanese label, {ROUNDS} paired rounds under Wine; the "
          f"large board against an empty start plus a plain read, and an empty close plus a "
          f"plain write, flush and rename, {LARGE_RUNS} rounds.")


if __name__ == "__main__":
    main()
