"""The clipboard against programs that answer late, send without end, lie about sizes, ask and
never take, or list names by the thousand: every paste ends in its time, memory stays bounded, and
the next paste and copy work as if nothing had happened."""

import ctypes
import os
import resource
import signal
import subprocess
import sys
import time

from cases_clipboard import clipboard_owner, expect_kept, start_with_text
from harumo_e2e import check
from desktop import wait_until

REQUESTOR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "clipboard_requestor.py")
MB = 1024 * 1024


def status(process, field):
    """A VmRSS, VmHWM or VmPeak line of /proc/PID/status, in bytes."""
    with open(f"/proc/{process.pid}/status") as lines:
        for line in lines:
            if line.startswith(field + ":"):
                return int(line.split()[1]) * 1024
    raise AssertionError(f"no {field} for {process.pid}")


def stop_owner(owner):
    if owner.poll() is None:
        owner.kill()
        owner.wait()


def closed_slots(harumo):
    """The slots as the close box's save left them."""
    harumo.close_box()
    check(harumo.wait_exit() == 0, "exit code")
    return harumo.slots()


def case_late_answer_spoils_no_paste(ctx):
    """An owner stopped in the middle of a paste answers once the paste has given up; what it
    leaves behind must not touch the next paste, which works, nor the window, which answers."""
    with ctx.desktop() as desktop:
        harumo = start_with_text(ctx, desktop, 3, "keep me")
        late = clipboard_owner(desktop, "serve", "UTF8_STRING", b"too late".hex())
        os.kill(late.pid, signal.SIGSTOP)
        harumo.click("ComP", 3)
        expect_kept(harumo, desktop, 3, 1, "a stopped owner")
        os.kill(late.pid, signal.SIGCONT)
        wait_until(lambda: "answered" in desktop.output(late, "out"), "the late answer")
        fresh = clipboard_owner(desktop, "serve", "UTF8_STRING", b"fresh text".hex())
        harumo.click("ComP", 5)
        wait_until(lambda: harumo.has_caption("Command1", 5), "the next paste", timeout=6)
        check(desktop.bells() == 1, f"{desktop.bells()} bells")
        stop_owner(fresh)
        stop_owner(late)
        values = closed_slots(harumo)
        check(values["K3"] == "Ckeep me" and values["K5"] == "Cfresh text", f"slot file {values}")


def case_foreign_property_spoils_no_copy(ctx):
    """Another program writes a property of its own kind on the window through which harumo owns
    the clipboard: the next copy still lands, and the program still ends at its close."""
    with ctx.desktop() as desktop:
        harumo = start_with_text(ctx, desktop, 0, "first")
        desktop.clipboard_put(b"second")
        harumo.click("ComP", 1)
        wait_until(lambda: harumo.has_caption("Command1", 1), "row 1's paste")
        harumo.click("Command1", 0)
        wait_until(lambda: desktop.clipboard_get() == b"first", "the first copy")
        x = desktop.x
        window = desktop.clipboard_owner()
        x.xlib.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong,
                                           ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                           ctypes.c_void_p, ctypes.c_int]
        value = (ctypes.c_long * 1)(42)
        for name in ("HARUMO_TIME", "HARUMO_CLIPBOARD"):
            x.xlib.XChangeProperty(x.display, window, x.atom(name), x.atom("INTEGER"), 32, 0,
                                   value, 1)
        x.xlib.XSync(x.display, 0)
        harumo.click("Command1", 1)
        wait_until(lambda: desktop.clipboard_get() == b"second", "the second copy", timeout=6)
        check(desktop.bells() == 0, f"{desktop.bells()} bells")
        harumo.close_box()
        check(harumo.wait_exit(timeout=10) == 0, "exit code")


def case_incr_paste_is_bounded(ctx):
    """An incremental transfer is taken by what arrives, not by what its owner announces; a piece
    of another type is no part of the text; one that never ends gives up in its time with the
    memory it took by then, and the slot is kept each time."""
    with ctx.desktop() as desktop:
        harumo = start_with_text(ctx, desktop, 2, "keep me")
        peak = status(harumo.process, "VmPeak")
        owner = clipboard_owner(desktop, "incr", 0xFFFFFFFF, "UTF8_STRING:" + b"small".hex())
        harumo.click("ComP", 6)
        wait_until(lambda: harumo.has_caption("Command1", 6), "the text of a 4 GB announcement")
        stop_owner(owner)
        grown = status(harumo.process, "VmPeak") - peak
        check(grown < 512 * MB, f"4 GB announced took {grown // MB} MB of address space")
        changed = clipboard_owner(desktop, "incr", 6, "UTF8_STRING:" + b"abc".hex(),
                                  "image/png:" + b"\x89PNG\r\n".hex())
        harumo.click("ComP", 2)
        expect_kept(harumo, desktop, 2, 1, "a type changed mid-transfer")
        stop_owner(changed)
        endless = clipboard_owner(desktop, "endless-incr")
        resident = status(harumo.process, "VmHWM")
        began = time.monotonic()
        harumo.click("ComP", 2)
        expect_kept(harumo, desktop, 2, 2, "an endless transfer")
        waited = time.monotonic() - began
        # Five seconds, and a second more for each 32 MB that arrived.
        arrived = status(harumo.process, "VmHWM") - resident
        check(waited < 6 + arrived / (32 * MB) + 2,
              f"an endless transfer gave up after {waited:.1f} s with {arrived // MB} MB")
        stop_owner(endless)
        values = closed_slots(harumo)
        check(values["K2"] == "Ckeep me" and values["K6"] == "Csmall", f"slot file {values}")


def case_close_ends_a_paste_wait(ctx):
    """The close box, or SIGTERM, during a paste from an owner that sends without end: the paste
    gives up within its five seconds, and the program ends with the slot it had."""
    with ctx.desktop() as desktop:
        for how in ("close box", "SIGTERM"):
            harumo = ctx.start(desktop, folder=ctx.folder(how.replace(" ", "_")))
            desktop.clipboard_put(b"keep me")
            harumo.click("ComP", 1)
            wait_until(lambda: harumo.has_caption("Command1", 1), "row 1's paste")
            endless = clipboard_owner(desktop, "endless-incr")
            began = time.monotonic()
            harumo.click("ComP", 1)
            wait_until(lambda: "sending" in desktop.output(endless, "out"), "the transfer")
            if how == "close box":
                harumo.close_box()
            else:
                harumo.process.send_signal(signal.SIGTERM)
            check(harumo.wait_exit(timeout=15) == 0, f"exit code after the {how}")
            waited = time.monotonic() - began
            check(waited < 7, f"the program ended {waited:.1f} s after the paste's start")
            check(harumo.slots()["K1"] == "Ckeep me", f"{how}: slot file {harumo.slots()}")
            stop_owner(endless)


def case_held_string_requests_cost_no_copies(ctx):
    """Requestors that ask for a large copy as Latin-1 STRING and never take it cost no copy of
    the text each; a requestor that does take it gets every character, piece after piece."""
    line = "naïve café ハルモ 0123456789\n"
    text = line * (12 * MB // len(line.encode()))
    with ctx.desktop() as desktop:
        harumo = ctx.start(desktop)
        desktop.clipboard_put(text.encode())
        harumo.click("ComP", 0)
        wait_until(lambda: harumo.has_caption("Command1", 0), "the large paste", timeout=30)
        desktop.clipboard_put(b"something else")
        owner = desktop.clipboard_owner()
        harumo.click("Command1", 0)
        wait_until(lambda: desktop.clipboard_owner() != owner, "harumo to own the clipboard")
        before = status(harumo.process, "VmRSS")
        holder = desktop.start([sys.executable, REQUESTOR, "hold", "40", "STRING"],
                               log_name="requestor")
        wait_until(lambda: "held" in desktop.output(holder, "out"), "the held requests",
                   timeout=30)
        check("held 40" in desktop.output(holder, "out"), desktop.output(holder, "out"))
        grown = status(harumo.process, "VmRSS") - before
        check(grown < 64 * MB, f"40 held requests took {grown // MB} MB")
        latin1 = text.replace("ハルモ", "???").encode("latin-1")
        check(desktop.clipboard_get(target="STRING", timeout=30) == latin1,
              "the STRING of a large text")
        holder.kill()
        holder.wait()
        harumo.close_box()
        check(harumo.wait_exit(timeout=30) == 0, "exit code")


def wake_ups(process):
    """Voluntary context switches of each of the program's threads, by thread id."""
    counts = {}
    for task in os.listdir(f"/proc/{process.pid}/task"):
        try:
            with open(f"/proc/{process.pid}/task/{task}/status") as lines:
                for line in lines:
                    if line.startswith("voluntary_ctxt_switches:"):
                        counts[task] = int(line.split()[1])
        except FileNotFoundError:
            pass  # a thread that has just ended
    return counts


def case_clipboard_owner_sleeps_and_survives(ctx):
    """The thread that serves harumo's copies sleeps while nobody asks, and a request served with
    no memory to spare never ends the program: it is served or refused, and the next one is
    served."""
    text = "x" * (70 * MB)  # beyond what a thread's own heap holds: a copy must map more
    with ctx.desktop() as desktop:
        harumo = ctx.start(desktop)
        desktop.clipboard_put(text.encode())
        harumo.click("ComP", 0)
        wait_until(lambda: harumo.has_caption("Command1", 0), "the paste", timeout=30)
        harumo.click("Command1", 0)
        wait_until(lambda: desktop.clipboard_get(target="TARGETS") is not None, "harumo's copy")
        # Away from the buttons, whose tooltips would wake the window, and past the save.
        desktop.move(1200, 700)
        wait_until(lambda: os.path.exists(harumo.slot_file) and
                   os.path.getsize(harumo.slot_file) > len(text), "the save of the paste")
        time.sleep(1)
        before = wake_ups(harumo.process)
        time.sleep(4)
        after = wake_ups(harumo.process)
        woken = sum(after[task] - before[task] for task in before if task in after)
        check(woken <= 1, f"the program woke {woken} times in four seconds at rest")
        # No room for a second copy of the text, as Latin-1 or otherwise.
        limit = status(harumo.process, "VmSize") + 256 * 1024
        resource.prlimit(harumo.process.pid, resource.RLIMIT_AS, (limit, resource.RLIM_INFINITY))
        try:
            got = desktop.clipboard_get(target="STRING", timeout=10)
            check(got in (None, b"", text.encode()), "a request without memory got a wrong text")
        except subprocess.TimeoutExpired:
            pass  # a transfer that failed half-way leaves its requestor to give up

        resource.prlimit(harumo.process.pid, resource.RLIMIT_AS,
                         (resource.RLIM_INFINITY, resource.RLIM_INFINITY))
        check(harumo.process.poll() is None, "a failed request ended the program")
        check(desktop.clipboard_get(target="STRING", timeout=10) == text.encode(),
              "the copy after a failed request")
        harumo.close_box()
        check(harumo.wait_exit() == 0, "exit code")


def case_target_names_kept_in_bounds(ctx):
    """Owners that list tens of thousands of names never seen before, at every paste: the
    program's memory stays where the first such paste left it."""
    with ctx.desktop() as desktop:
        harumo = ctx.start(desktop)
        after_first = None
        for paste in range(6):
            owner = clipboard_owner(desktop, "many-targets", 65000, f"paste {paste}".encode().hex())
            harumo.click("ComP", paste)
            wait_until(lambda: harumo.has_caption("Command1", paste), f"paste {paste}",
                       timeout=30)
            stop_owner(owner)
            if paste == 0:
                after_first = status(harumo.process, "VmRSS")
        grown = status(harumo.process, "VmRSS") - after_first
        check(grown < 12 * MB, f"five pastes of 65000 names grew the program by {grown // MB} MB")
        harumo.close_box()
        check(harumo.wait_exit() == 0, "exit code")
