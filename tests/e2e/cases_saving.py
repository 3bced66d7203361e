"""Saving soon after every change: what a kill keeps, a save that fails while the window keeps
answering, and a slot file that cannot be read at start."""

import os
import signal
import time

import harumo_layout as layout
from desktop import START_TIMEOUT, copy_program, wait_until
from harumo_e2e import GREY, NOBODY, RED, check, make_writable, read_slot_file, write_slot_file

SAVE_DELAY = 2.0  # seconds from a change to its save


def case_kill_keeps_paste(ctx):
    """A paste and a lock change reach the file within about two seconds, without the close: a
    SIGKILL a little later loses neither, and the next start shows them."""
    with ctx.desktop() as desktop:
        folder = ctx.folder("program")
        harumo = ctx.start(desktop, folder)
        desktop.clipboard_put("kept through a kill".encode())
        harumo.click("ComP", 2)
        wait_until(lambda: harumo.has_caption("Command1", 2), "row 2 to show its label")
        harumo.click("ComC", 5)
        harumo.wait_row_colour(5, RED)
        changed = time.monotonic()
        wait_until(lambda: os.path.exists(harumo.slot_file) and
                   read_slot_file(harumo.slot_file).get("K5") == "R", "the save after the change",
                   timeout=SAVE_DELAY + 5)
        check(time.monotonic() - changed >= SAVE_DELAY - 0.5, "saved before the change settled")
        harumo.process.send_signal(signal.SIGKILL)
        harumo.wait_exit()
        values = harumo.slots()
        check(values.get("K2") == "Ckept through a kill" and values.get("K5") == "R",
              f"slot file after the kill {values}")
        again = ctx.start(desktop, folder)
        check(again.has_caption("Command1", 2), "the pasted slot came back empty")
        check(again.row_colour(5) == RED, "the lock came back undone")
        again.close_box()
        check(again.wait_exit() == 0, "exit code")


def overlap(one, other):
    left, top, width, height = one
    other_left, other_top, other_width, other_height = other
    return (left < other_left + other_width and other_left < left + width and
            top < other_top + other_height and other_top < top + height)


def case_failed_background_save_blocks_nothing(ctx):
    """A save after a change that cannot write says so once, beside the window, without a
    question; the window keeps answering at once, and the close saves once it can."""
    with ctx.desktop() as desktop:
        home = ctx.folder("home")
        harumo = ctx.start(desktop, ctx.folder("program"), user=NOBODY, home=home)
        data_folder = os.path.join(home, ".local", "share", "harumo")
        harumo.click("ComC", 0)
        harumo.wait_row_colour(0, RED)
        note = desktop.wait_window(name="not saved", pid=harumo.process.pid,
                                   timeout=SAVE_DELAY + 10)
        check(not desktop.find_windows(name="cannot save", pid=harumo.process.pid),
              "a question was asked")
        check(not overlap(desktop.geometry(note), desktop.geometry(harumo.window)),
              "the note covers the rows")
        for row in (1, 2):
            harumo.click("ComC", row)
            harumo.wait_row_colour(row, RED)
        check(desktop.viewable(note), "the note went away by itself")
        check(desktop.find_windows(name="not saved", pid=harumo.process.pid) == [note],
              "the same failure was said twice")
        make_writable(data_folder)
        harumo.close_box()
        check(harumo.wait_exit() == 0, "exit code")
        values = read_slot_file(os.path.join(data_folder, "date.ini"))
        check(all(values.get(f"K{n}") == "R" for n in (0, 1, 2)), f"slot file {values}")


def press_in(desktop, window, key):
    """A key in one of the program's windows, once it has the keyboard: a question that has just
    appeared may not have it yet."""
    desktop._xdotool("windowfocus", "--sync", window)
    desktop.key(key)


def start_unreadable(ctx, desktop, name):
    """The program as a user who may not read the date.ini beside it; returns the process and
    the file, once the question at start is on the screen."""
    folder = ctx.folder(name)
    os.chown(folder, NOBODY, NOBODY)
    slot_file = os.path.join(folder, "date.ini")
    write_slot_file(slot_file, {"K0": "Rsecret"})
    os.chmod(slot_file, 0o000)
    program = copy_program(ctx.executable, folder)
    process = desktop.start([program], cwd=folder, user=NOBODY, log_name=f"harumo-{name}")
    question = desktop.wait_window(name="cannot read", pid=process.pid, timeout=START_TIMEOUT)
    return process, slot_file, question


def main_windows(desktop, process):
    """The program's own window, not its messages, which share its class."""
    messages = desktop.find_windows(name="^Harumo: ", pid=process.pid)
    return [w for w in desktop.find_windows(cls="^harumo$", pid=process.pid) if w not in messages]


def main_window(desktop, process):
    window = wait_until(lambda: main_windows(desktop, process), "the window",
                        START_TIMEOUT)[0]
    wait_until(lambda: desktop.capture(window).pixel(2, 2) != (0, 0, 0), "the window's paint")
    return window


def case_unreadable_at_start(ctx):
    """A date.ini that cannot be read is said at start, before the window: try again reads it
    once it can be read; going on shows empty slots, and the close then offers another file
    instead of replacing the one it could not read."""
    with ctx.desktop() as desktop:
        process, slot_file, question = start_unreadable(ctx, desktop, "try-again")
        check(not main_windows(desktop, process), "the window came first")
        os.chmod(slot_file, 0o600)
        os.chown(slot_file, NOBODY, NOBODY)
        press_in(desktop, question, "Return")
        window = main_window(desktop, process)
        x, y, width, height = layout.button("ComC", 0)
        wait_until(lambda: desktop.capture(window).pixel(x + 1, y + height // 2) == RED,
                   "row 0 read on the second try")
        process.send_signal(signal.SIGTERM)
        check(process.wait(timeout=15) == 0, "exit code after the retry")

        process, slot_file, question = start_unreadable(ctx, desktop, "go-on")
        before = open(slot_file, "rb").read()
        press_in(desktop, question, "Escape")
        window = main_window(desktop, process)
        check(desktop.capture(window).pixel(x + 1, y + height // 2) == GREY, "the file was read")
        desktop.close_window(window)
        press_in(desktop, desktop.wait_window(name="cannot save", pid=process.pid), "alt+s")
        save_dialog = desktop.wait_window(name="Save the slots to", pid=process.pid)
        elsewhere = os.path.join(os.path.dirname(slot_file), "elsewhere.ini")
        desktop._xdotool("windowfocus", "--sync", save_dialog)
        desktop.type(elsewhere)
        desktop.key("Return")
        check(process.wait(timeout=15) == 0, "exit code after saving elsewhere")
        check(os.path.exists(elsewhere), "nothing saved to the file picked")
        check(read_slot_file(elsewhere).get("K0") == "C", "the other file's slots")
        check(open(slot_file, "rb").read() == before, "the unreadable file was changed")


def case_going_on_past_unreadable_keeps_window(ctx):
    """Escape held on the question about an unreadable date.ini goes on with empty slots; its
    repeats then fall on the window and on every window that comes up under the pointer while
    the key stays down. Neither a paste and the failed save after it, nor a new program on the
    same display, send a window into the tray: only the press itself hides."""
    with ctx.desktop() as desktop:
        process, _, question = start_unreadable(ctx, desktop, "go-on")
        desktop._xdotool("windowfocus", "--sync", question)
        desktop.key_down("Escape")
        try:
            window = main_window(desktop, process)
            left, top = desktop.geometry(window)[:2]
            desktop.clipboard_put(b"pasted after going on")
            x, y = layout.centre(layout.button("ComP", 1))
            desktop.click(left + x, top + y)
            # The save after the paste is refused; its note is two seconds of repeats later.
            desktop.wait_window(name="not saved", pid=process.pid, timeout=SAVE_DELAY + 10)
            check("Escape" in desktop.keys_down(), "the key was not held down")
            check(desktop.viewable(window), "the window went away after the paste")
            check(desktop.tray_icons() == [], "an icon went into the tray")
            process.send_signal(signal.SIGKILL)
            process.wait()

            # Another folder, a readable file, another user, under the pointer.
            folder = ctx.folder("other")
            write_slot_file(os.path.join(folder, "date.ini"), {"K0": "Cother"})
            other = ctx.start(desktop, folder)
            other.click("ComP", 1)
            wait_until(lambda: read_slot_file(other.slot_file).get("K1") == "Cpasted after going on",
                       "the other program's save", timeout=SAVE_DELAY + 10)
            check(other.window in desktop.find_windows(pid=other.process.pid),
                  "the next program went into the tray")
            check(desktop.tray_icons() == [], "the next program's icon is in the tray")
        finally:
            desktop.key_up("Escape")
        other.close_box()
        check(other.wait_exit() == 0, "exit code")
