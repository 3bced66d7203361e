"""Reaching every slot: the keyboard's way through the window, clicks that leave the keyboard
focus with the program the user works in, and a window that stays where it was put. Under
openbox, where focus and position are the window manager's to give."""

import os
import subprocess
import time

from desktop import START_TIMEOUT, wait_until
from harumo_e2e import RED, GREY, check, hide_into_tray, write_slot_file


def focused_window(desktop):
    """The window with the X keyboard focus, and the one the window manager calls active."""
    focus = subprocess.run(["xdotool", "getwindowfocus"], env=desktop.env, capture_output=True,
                           text=True).stdout.strip()
    active = desktop._xprop(desktop.x.root, "_NET_ACTIVE_WINDOW").split()[-1]
    return int(focus or 0), int(active, 16) if active.startswith("0x") else 0


def give_keyboard(desktop, window):
    subprocess.run(["xdotool", "windowfocus", "--sync", str(window)], env=desktop.env, check=True)


def start_other_program(desktop):
    """A small ordinary window clear of harumo's, that takes the focus when clicked."""
    process = desktop.start(["xmessage", "-geometry", "+900+300", "another program"])
    window = desktop.wait_window(name="^xmessage$", timeout=START_TIMEOUT)
    desktop.activate(window)
    wait_until(lambda: focused_window(desktop)[1] == window, "the other program to be active")
    return process, window


def click_other(desktop, window):
    x, y, width, _ = desktop.geometry(window)
    desktop.click(x + width // 2, y + 4)
    wait_until(lambda: focused_window(desktop) == (window, window), "the other program's focus")


def refuses_focus(desktop, window):
    """The window tells the window manager not to give it the focus (the ICCCM input hint)."""
    return "input focus: False" in desktop._xprop(window, "WM_HINTS")


def case_keyboard_walk(ctx):
    """With the keyboard alone: the first focus on row 1's copy button, Up/Down/Left/Right along
    the rows, a locked row's P passed over, Space and Return pressing, Tab through the scratch box
    (where Ctrl+Tab types a tab), and Escape into the tray."""
    stored = {f"K{n}": "C" for n in range(20)}
    stored.update({"K0": "Cfirst", "K2": "Cthird", "K5": "Rlocked"})
    with ctx.desktop(window_manager=True) as desktop:
        folder = ctx.folder("program")
        write_slot_file(os.path.join(folder, "date.ini"), stored)
        harumo = ctx.start(desktop, folder)
        give_keyboard(desktop, harumo.window)

        def press(*keys, clipboard):
            desktop.key(*keys)
            wait_until(lambda: desktop.clipboard_get() == clipboard, f"{keys}: {clipboard!r}")

        press("space", clipboard=b"first")
        press("Down", "Down", "Return", clipboard=b"third")
        desktop.clipboard_put(b"new text")
        desktop.key("Right", "space")  # slot 2's P
        desktop.clipboard_put(b"other")
        press("Left", "space", clipboard=b"new text")
        # From slot 2's copy button down to slot 5's; its P is disabled, so Right stays there.
        press("Down", "Down", "Down", "Right", "space", clipboard=b"locked")
        # Tab passes the disabled P and reaches slot 6's lock button.
        desktop.key("Tab", "space")
        harumo.wait_row_colour(6, RED)
        desktop.key("shift+Tab", "shift+Tab", "Up", "Left", "Return")  # slot 4's lock button
        harumo.wait_row_colour(4, RED)

        harumo.click("Text2")
        wait_until(lambda: focused_window(desktop)[0] == harumo.window, "the keyboard focus")
        desktop.key("a", "ctrl+Tab", "b", "ctrl+a", "ctrl+c")
        wait_until(lambda: desktop.clipboard_get() == b"a\tb", "the scratch box's tab")
        desktop.key("Tab", "Tab", "space")  # the thin button, then slot 0's lock button
        harumo.wait_row_colour(0, RED)
        # Back round past the thin button and the scratch box to the last row's copy button.
        desktop.key("shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab", "space")
        wait_until(lambda: desktop.clipboard_get() in (None, b""), "the last row's empty text copied")
        desktop.key("Escape")
        wait_until(lambda: not desktop.viewable(harumo.window), "Escape to hide the window")
        wait_until(desktop.tray_icons, "the tray icon")
        harumo.process.terminate()
        check(harumo.wait_exit() == 0, "exit code")
        values = harumo.slots()
        expected = dict(stored, K0="Rfirst", K2="Cnew text", K4="R", K6="R")
        check(values == expected, f"slot file {values}")


def case_click_keeps_focus(ctx):
    """Clicks on the buttons leave the keyboard focus with the program the user works in; a
    click into the scratch box or on the title bar gives it to harumo, until the user goes back."""
    with ctx.desktop(window_manager=True) as desktop:
        harumo = ctx.start(desktop)
        _, other = start_other_program(desktop)
        desktop.clipboard_put(b"from the other program")
        for kind, row in (("ComP", 0), ("ComC", 1), ("Command1", 0)):
            harumo.click(kind, row)
            harumo.settle()
            check(focused_window(desktop) == (other, other), f"{kind} took the focus")
        wait_until(lambda: desktop.clipboard_get() == b"from the other program", "the copy")
        check(harumo.row_colour(1) == RED, "the lock button did not work")

        harumo.click("Text2")
        wait_until(lambda: focused_window(desktop) == (harumo.window, harumo.window),
                   "the scratch box to take the focus")
        click_other(desktop, other)
        wait_until(lambda: refuses_focus(desktop, harumo.window), "harumo to give the focus up")
        harumo.click("Command1", 0)
        harumo.settle()
        check(focused_window(desktop) == (other, other), "a click after giving the focus back")

        frame = desktop.frame(harumo.window)
        fx, fy, fwidth, _ = desktop.geometry(frame)
        _, client_top, _, _ = desktop.geometry(harumo.window)
        desktop.click(fx + fwidth // 3, (fy + client_top) // 2)
        wait_until(lambda: focused_window(desktop) == (harumo.window, harumo.window),
                   "the title bar to take the focus")
        check(harumo.row_colour(0) == GREY, "row 0 changed")
        harumo.close_box()
        check(harumo.wait_exit() == 0, "exit code")


def read_window_section(path):
    """The [WINDOW] section of a slot file as {key: value}."""
    values, section = {}, None
    with open(path, "rb") as file:
        for raw in file.read().decode("utf-8").splitlines():
            if raw.startswith("["):
                section = raw.strip("[]")
            elif section == "WINDOW" and "=" in raw:
                key, value = raw.split("=", 1)
                values[key] = value
    return values


def frame_origin(desktop, window):
    x, y, _, _ = desktop.geometry(desktop.frame(window))
    return x, y


def steady_origin(desktop, window, default):
    """The frame's place once the window manager has finished moving it (openbox may move the
    frame and then its decoration apart), or None while it still moves or has not left default."""
    first = frame_origin(desktop, window)
    if first == default:
        return None
    time.sleep(0.3)
    return first if frame_origin(desktop, window) == first else None


def case_position_kept(ctx):
    """The window comes back from the tray where the user put it, opens there at the next start,
    and opens at the default place when the kept one is on no screen any more."""
    with ctx.desktop(window_manager=True) as desktop:
        folder = ctx.folder("program")
        harumo = ctx.start(desktop, folder)
        harumo.settle()  # the window manager has placed the window by now
        default = frame_origin(desktop, harumo.window)
        desktop._xdotool("windowmove", harumo.window, 301, 207)
        put = wait_until(lambda: steady_origin(desktop, harumo.window, default),
                         "the window to move")
        for trip in range(2):
            _, x, y, width, height = hide_into_tray(harumo, desktop)
            desktop.pointer_rest(x + width // 2, y + height // 2)
            wait_until(lambda: desktop.viewable(harumo.window), "the window back")
            wait_until(lambda: frame_origin(desktop, harumo.window) == put,
                       f"the window back at {put}, trip {trip}, not "
                       f"{frame_origin(desktop, harumo.window)}")
        harumo.close_box()
        check(harumo.wait_exit() == 0, "exit code")
        kept = read_window_section(harumo.slot_file)
        check(kept == {"Left": str(put[0]), "Top": str(put[1])}, f"[WINDOW] {kept}, the frame at {put}")

        harumo = ctx.start(desktop, folder)
        wait_until(lambda: frame_origin(desktop, harumo.window) == put,
                   f"the window to open at {put}, not {frame_origin(desktop, harumo.window)}")
        harumo.close_box()
        check(harumo.wait_exit() == 0, "exit code")

        # A monitor that has gone: the kept place is beyond every screen.
        with open(harumo.slot_file, "rb") as file:
            text = file.read().replace(f"Left={put[0]}".encode(), b"Left=4000")
        with open(harumo.slot_file, "wb") as file:
            file.write(text)
        harumo = ctx.start(desktop, folder)
        wait_until(lambda: frame_origin(desktop, harumo.window) == default,
                   f"the default place {default}, not {frame_origin(desktop, harumo.window)}")
        harumo.close_box()
        check(harumo.wait_exit() == 0, "exit code")
