"""Cases about what reaches the slot file by itself, without the close: a save that failed, tried
again, and a place the window was moved to."""

import os

from cases_reaching import frame_origin, read_window_section
from desktop import wait_until
from harumo_e2e import NOBODY, RED, check, make_writable, read_slot_file


def kill(harumo):
    harumo.process.kill()
    harumo.process.wait()


def case_failed_save_tried_again_by_itself(ctx):
    """A save that failed is tried again without another change: once the folder can be written,
    the slots are there before any close, so a kill then loses nothing."""
    with ctx.desktop() as desktop:
        home = ctx.folder("home")
        harumo = ctx.start(desktop, ctx.folder("program"), user=NOBODY, home=home)
        data_folder = os.path.join(home, ".local", "share", "harumo")
        slot_file = os.path.join(data_folder, "date.ini")
        harumo.click("ComC", 0)
        harumo.wait_row_colour(0, RED)
        desktop.wait_window(name="not saved", pid=harumo.process.pid, timeout=12)
        make_writable(data_folder)
        wait_until(lambda: os.path.exists(slot_file) and
                   read_slot_file(slot_file).get("K0") == "R", "the save tried again",
                   timeout=20)
        kill(harumo)
        check(read_slot_file(slot_file).get("K0") == "R", "the slot file after the kill")


def case_kill_after_move_keeps_place(ctx):
    """A window moved by the user is saved where it stands soon after, as a change is: a kill
    then does not cost the place."""
    with ctx.desktop(window_manager=True) as desktop:
        harumo = ctx.start(desktop, ctx.folder("program"))
        harumo.settle()  # the window manager has placed the window by now
        placed = frame_origin(desktop, harumo.window)
        desktop._xdotool("windowmove", harumo.window, 301, 207)
        put = wait_until(lambda: frame_origin(desktop, harumo.window) != placed and
                         frame_origin(desktop, harumo.window), "the window to move")
        expected = {"Left": str(put[0]), "Top": str(put[1])}
        wait_until(lambda: os.path.exists(harumo.slot_file) and
                   read_window_section(harumo.slot_file) == expected, "the place saved",
                   timeout=10)
        kill(harumo)
        check(read_window_section(harumo.slot_file) == expected, "the place after the kill")
