"""One program per slot file: starting harumo again on the same date.ini brings the running
window to the front instead of opening a second one that would overwrite the first one's slots."""

import os
import signal
import time

from desktop import DEFAULT_TIMEOUT, copy_program, wait_until
from harumo_e2e import RED, check, hide_into_tray, read_slot_file, write_slot_file

# Thirteen filled slots, some locked: what a second program used to replace with its own board.
STORED = {f"K{n}": "C" for n in range(20)}
STORED.update({f"K{n}": f"Cslot {n} text" for n in range(13)})
STORED.update({"K2": "Rlocked@[CRLF]red", "K5": "G日本語のテキスト"})


def start_again(desktop, program, folder, extra_env=None, name="again"):
    """Starts the program once more and waits for it to end; returns the exit code, the
    seconds it took and what it said on standard error."""
    started = time.monotonic()
    process = desktop.start([program], cwd=folder, extra_env=extra_env, log_name=name)
    code = process.wait(timeout=DEFAULT_TIMEOUT)
    return code, time.monotonic() - started, desktop.output(process)


def active_window(desktop):
    return int(desktop._xdotool("getactivewindow", check=False).strip() or 0)


def case_second_start_shows_window(ctx):
    """A second start on the same slot file, through the same folder or through a link to the
    file, ends with code 0 and brings the first window out of the tray, or from behind the
    program that has the focus, to the front and focused; the first program's slots stay whole,
    on disk and on the screen."""
    # Without a runtime folder the socket goes to a folder of the user's own instead.
    for runtime in ("session", "none"):
        with ctx.desktop(window_manager=True) as desktop:
            folder = ctx.folder(f"program-{runtime}")
            extra_env = {}
            if runtime == "none":
                extra_env = {"XDG_RUNTIME_DIR": "", "TMPDIR": ctx.folder(f"tmp-{runtime}")}
                os.chmod(extra_env["TMPDIR"], 0o700)
            slot_file = os.path.join(folder, "date.ini")
            write_slot_file(slot_file, STORED)
            before = open(slot_file, "rb").read()
            harumo = ctx.start(desktop, folder, extra_env=extra_env)
            # Another copy of the program whose date.ini is a link to the first one's.
            linked = ctx.folder(f"linked-{runtime}")
            os.symlink(slot_file, os.path.join(linked, "date.ini"))
            routes = (("same folder", harumo.program, folder),
                      ("linked file", copy_program(harumo.program, linked), linked))
            for route, program, start_folder in routes:
                hide_into_tray(harumo, desktop)
                code, seconds, err = start_again(desktop, program, start_folder, extra_env)
                where = f"{runtime} runtime folder, {route}"
                check(code == 0, f"{where}: exit code {code}, {err!r}")
                wait_until(lambda: desktop.viewable(harumo.window), f"{where}: the window back")
                wait_until(lambda: desktop.tray_icons() == [], f"{where}: the icon to go")
                wait_until(lambda: active_window(desktop) == harumo.window,
                           f"{where}: the window focused")
                check(len(desktop.find_windows(cls="^harumo$")) == 1, f"{where}: a second window")
                check(open(slot_file, "rb").read() == before, f"{where}: the slot file changed")
                harumo.wait_row_colour(2, RED)
                print(f"{where}: handed over and ended in {seconds:.2f} s")
            # Shown, but another program has the focus.
            desktop.start(["xmessage", "-geometry", "+900+300", "another program"])
            other = desktop.wait_window(name="^xmessage$")
            desktop.activate(other)
            wait_until(lambda: active_window(desktop) == other, "the other program focused")
            code, _, err = start_again(desktop, harumo.program, folder, extra_env)
            check(code == 0, f"{runtime} runtime folder, shown: exit code {code}, {err!r}")
            wait_until(lambda: active_window(desktop) == harumo.window,
                       f"{runtime} runtime folder, shown: the window focused")
            harumo.close_box()
            check(harumo.wait_exit() == 0, "exit code")
            check(harumo.slots() == STORED, f"slot file {harumo.slots()}")


def case_link_to_a_file_not_made_yet(ctx):
    """A date.ini that links to a file its first save is still to make is that file: a start
    beside the target hands over to the program started through the link."""
    with ctx.desktop() as desktop:
        target = ctx.folder("target")
        through = ctx.folder("through")
        os.symlink(os.path.join("..", "target", "date.ini"), os.path.join(through, "date.ini"))
        harumo = ctx.start(desktop, through)
        code, _, err = start_again(desktop, copy_program(harumo.program, target), target)
        check(code == 0, f"exit code {code}, {err!r}")
        check(len(desktop.find_windows(cls="^harumo$")) == 1, "a second window")
        harumo.click("ComC", 4)
        harumo.wait_row_colour(4, RED)
        harumo.close_box()
        check(harumo.wait_exit() == 0, "exit code")
        check(read_slot_file(os.path.join(target, "date.ini"))["K4"] == "R", "the target's file")


def case_two_slot_files_side_by_side(ctx):
    """Programs in two folders run side by side, and each keeps its own slots."""
    with ctx.desktop() as desktop:
        first = ctx.start(desktop, ctx.folder("first"))
        second = ctx.start(desktop, ctx.folder("second"))
        check(first.window != second.window, "one window for two folders")
        desktop._xdotool("windowmove", second.window, 400, 100)  # out of the first one's way
        wait_until(lambda: second.origin == (400, 100), "the second window to move")
        first.click("ComC", 1)
        second.click("ComC", 3)
        first.wait_row_colour(1, RED)
        second.wait_row_colour(3, RED)
        for harumo, locked in ((first, "K1"), (second, "K3")):
            harumo.close_box()
            check(harumo.wait_exit() == 0, "exit code")
            reds = [key for key, value in harumo.slots().items() if value == "R"]
            check(reds == [locked], f"{harumo.folder}: locked {reds}")


def case_killed_program_leaves_no_lock(ctx):
    """A program killed without a chance to clean up blocks no later start, and the program that
    starts after it hears the next start again."""
    with ctx.desktop() as desktop:
        folder = ctx.folder("program")
        write_slot_file(os.path.join(folder, "date.ini"), STORED)
        killed = ctx.start(desktop, folder)
        killed.process.send_signal(signal.SIGKILL)
        killed.process.wait(timeout=DEFAULT_TIMEOUT)
        harumo = ctx.start(desktop, folder)
        check(harumo.row_colour(2) == RED, "the slots were not loaded")
        hide_into_tray(harumo, desktop)
        code, _, err = start_again(desktop, harumo.program, folder)
        check(code == 0, f"exit code {code}, {err!r}")
        wait_until(lambda: desktop.viewable(harumo.window), "the window back")
        harumo.close_box()
        check(harumo.wait_exit() == 0, "exit code")


def case_stuck_program_is_left_alone(ctx):
    """A second start on a program that does not answer opens no slots: it says so in a dialog
    and ends with code 1; the slot file stays as the first one keeps it."""
    with ctx.desktop() as desktop:
        folder = ctx.folder("program")
        write_slot_file(os.path.join(folder, "date.ini"), STORED)
        before = open(os.path.join(folder, "date.ini"), "rb").read()
        harumo = ctx.start(desktop, folder)
        harumo.process.send_signal(signal.SIGSTOP)
        try:
            again = desktop.start([harumo.program], cwd=folder, log_name="again")
            def notice_while_running():
                check(again.poll() is None, f"the second start ended with {again.returncode} "
                      f"before any notice: {desktop.output(again)!r}")
                return desktop.find_windows(name="^(Harumo|ハルモ)$", pid=again.pid)

            # It waits a few seconds for an answer first.
            notice = wait_until(notice_while_running, "the second start's notice", timeout=60)[0]
            check(desktop.find_windows(cls="^harumo$", pid=again.pid) == [notice],
                  "the second start opened a window of slots")
            desktop.close_window(notice)
            check(again.wait(timeout=DEFAULT_TIMEOUT) == 1, "exit code of the second start")
            check("does not answer" in desktop.output(again), desktop.output(again))
        finally:
            harumo.process.send_signal(signal.SIGCONT)
        check(open(os.path.join(folder, "date.ini"), "rb").read() == before, "slot file changed")
        harumo.click("ComC", 3)
        harumo.wait_row_colour(3, RED)
        harumo.close_box()
        check(harumo.wait_exit() == 0, "exit code")
        check(harumo.slots()["K3"] == "Rslot 3 text", f"slot file {harumo.slots()}")
