"""Changing slots by hand: the row menu, the editor, Delete, Undo and Redo across a restart,
earlier texts, moves, and drag and drop within the window and with another program (a small Qt
program of the tests' own, drag_peer)."""

import os

from desktop import START_TIMEOUT, wait_until
from harumo_e2e import check, write_slot_file
from cases_reaching import click_other, focused_window, give_keyboard, start_other_program

PEER = os.environ.get("HARUMO_DRAG_PEER", "")


def board(stored):
    values = {f"K{n}": "C" for n in range(20)}
    values.update(stored)
    return values


def start_with(ctx, desktop, stored, folder=None):
    folder = folder or ctx.folder("program")
    if stored is not None:
        write_slot_file(os.path.join(folder, "date.ini"), board(stored))
    return ctx.start(desktop, folder)


def close(harumo):
    harumo.close_box()
    check(harumo.wait_exit() == 0, "exit code")
    return harumo.slots()


def wait_slot(harumo, key, value):
    """A slot as the program's own save writes it, about two seconds after the change."""
    wait_until(lambda: harumo.slots().get(key) == value,
               f"{key}={value!r} in date.ini, now {harumo.slots().get(key)!r}", 20)


def menus(harumo):
    """harumo's menus on the screen (its tooltips aside)."""
    desktop = harumo.desktop
    return [w for w in desktop.find_windows(cls="^harumo$")
            if w != harumo.window and "TOOLTIP" not in desktop._xprop(w, "_NET_WM_WINDOW_TYPE")
            and not desktop.title(w).startswith("Edit slot")]


def open_menu(harumo, row, kind="Command1"):
    harumo.click(kind, row, button=3)
    wait_until(lambda: menus(harumo), "the row menu")


def edit_in_editor(harumo, row, keys):
    desktop = harumo.desktop
    editor = desktop.wait_window(name=f"^Edit slot {row + 1}$")
    wait_until(lambda: focused_window(desktop)[1] == editor, "the editor's keyboard focus")
    desktop.key(*keys)
    desktop.key("ctrl+Return")
    wait_until(lambda: not desktop.find_windows(name=f"^Edit slot {row + 1}$"), "the editor gone")


def drag(desktop, start, end, steps=12):
    """A left-button drag by hand: down, a walk in small steps past the drag distance, up."""
    desktop.move(*start)
    desktop._xdotool("mousedown", 1)
    for step in range(1, steps + 1):
        x = start[0] + (end[0] - start[0]) * step // steps
        y = start[1] + (end[1] - start[1]) * step // steps
        desktop.move(x, y)
    desktop.move(end[0] + 1, end[1])
    desktop.move(*end)
    desktop._xdotool("mouseup", 1)


def case_edit_by_key_and_menu(ctx):
    """F2 and the menu's Edit… open the slot in the editor; Return types a line break, Ctrl+Return
    puts the text in; a slot that had CR LF keeps CR LF, one without takes Linux's LF; Escape
    leaves the slot alone."""
    with ctx.desktop(window_manager=True) as desktop:
        harumo = start_with(ctx, desktop, {"K0": "Cone", "K1": "Cfirst@[CRLF]second"})
        give_keyboard(desktop, harumo.window)
        desktop.key("F2")
        edit_in_editor(harumo, 0, ["End", "Return", "t", "w", "o"])
        wait_slot(harumo, "K0", "Cone@[LF]two")

        open_menu(harumo, 1)
        desktop.key("e")  # Edit…
        edit_in_editor(harumo, 1, ["ctrl+End", "Return", "x"])
        wait_slot(harumo, "K1", "Cfirst@[CRLF]second@[CRLF]x")

        # The keyboard goes back to harumo, which had it when the editor opened.
        wait_until(lambda: focused_window(desktop)[1] == harumo.window, "harumo's keyboard again")
        desktop.key("F2")
        editor = desktop.wait_window(name="^Edit slot 1$")
        wait_until(lambda: focused_window(desktop)[1] == editor, "the editor's keyboard focus")
        desktop.key("ctrl+a", "z", "Escape")
        wait_until(lambda: not desktop.find_windows(name="^Edit slot 1$"), "the editor gone")
        values = close(harumo)
        check(values["K0"] == "Cone@[LF]two", f"an edit cancelled changed the slot: {values}")


def case_delete_undo_redo_across_restart(ctx):
    """Delete empties the focused slot at once; Ctrl+Z brings it back, Ctrl+Shift+Z and Ctrl+Y
    make it again; after a restart Ctrl+Z still takes back the last change before it."""
    with ctx.desktop(window_manager=True) as desktop:
        folder = ctx.folder("program")
        harumo = start_with(ctx, desktop, {"K0": "Ckeep me", "K1": "Rlocked"}, folder)
        give_keyboard(desktop, harumo.window)
        desktop.key("Delete")
        wait_slot(harumo, "K0", "C")
        desktop.key("ctrl+z")
        wait_slot(harumo, "K0", "Ckeep me")
        desktop.key("ctrl+shift+z")
        wait_slot(harumo, "K0", "C")
        desktop.key("ctrl+z", "ctrl+y")
        wait_slot(harumo, "K0", "C")
        desktop.key("Down", "Delete")  # a locked slot is not emptied
        values = close(harumo)
        check(values["K1"] == "Rlocked", f"Delete emptied a locked slot: {values}")
        check(os.path.exists(os.path.join(folder, "date.history.ini")), "no history file")

        harumo = ctx.start(desktop, folder)
        give_keyboard(desktop, harumo.window)
        desktop.key("ctrl+z")
        wait_slot(harumo, "K0", "Ckeep me")
        close(harumo)


def case_earlier_texts_after_restart_and_forgotten(ctx):
    """Texts a paste replaced come back from the menu's Earlier texts after a restart; Forget
    earlier texts takes them out of the history file."""
    with ctx.desktop(window_manager=True) as desktop:
        folder = ctx.folder("program")
        harumo = start_with(ctx, desktop, {"K3": "Coldest"}, folder)
        for text in (b"older", b"newest"):
            desktop.clipboard_put(text)
            harumo.click("ComP", 3)
            wait_slot(harumo, "K3", "C" + text.decode())
        close(harumo)
        history = os.path.join(folder, "date.history.ini")
        check("oldest" in open(history, encoding="utf-8").read(), "the history file")

        harumo = ctx.start(desktop, folder)
        open_menu(harumo, 3)
        desktop.key("t", "Return")  # Earlier texts, its newest
        wait_slot(harumo, "K3", "Colder")
        open_menu(harumo, 3)
        desktop.key("f")  # Forget earlier texts
        wait_until(lambda: "oldest" not in open(history, encoding="utf-8").read(),
                   "the earlier texts gone from the history file", 20)
        values = close(harumo)
        check(values["K3"] == "Colder", f"slot file {values}")
        text = open(history, encoding="utf-8").read()
        check("newest" not in text and "older" not in text, f"history file {text!r}")


def case_move_by_keys_and_by_drag(ctx):
    """Ctrl+Up and Ctrl+Down swap the focused slot, text and lock, with its neighbour and the
    focus follows; a row dragged onto another swaps with it."""
    with ctx.desktop(window_manager=True) as desktop:
        harumo = start_with(ctx, desktop, {"K0": "Ca", "K1": "Rb", "K2": "Cc"})
        give_keyboard(desktop, harumo.window)
        desktop.key("Down", "ctrl+Up")  # b, locked, up to row 0: a locked slot moves
        wait_slot(harumo, "K0", "Rb")
        desktop.key("ctrl+Down", "ctrl+Down")  # the focus followed: b goes down twice
        wait_slot(harumo, "K2", "Rb")
        check(harumo.slots()["K1"] == "Cc", f"{harumo.slots()}")
        drag(desktop, harumo.at(harumo.place("Command1", 0)),
             harumo.at(harumo.place("Command1", 5)))
        wait_slot(harumo, "K5", "Ca")
        values = close(harumo)
        check(values["K0"] == "C" and values["K2"] == "Rb", f"slot file {values}")


def case_drop_from_another_program(ctx):
    """Text dragged from another program goes into an unlocked slot by the rules of P; a locked
    slot refuses it and keeps its text."""
    with ctx.desktop(window_manager=True) as desktop:
        harumo = start_with(ctx, desktop, {"K2": "Rkept", "K4": "Cold"})
        peer = desktop.start([PEER, "source", "dropped\ntext"], log_name="peer")
        source = desktop.wait_window(name="^drag peer source$", timeout=START_TIMEOUT)
        left, top, width, height = desktop.geometry(source)
        start = (left + width // 2, top + height // 2)
        drag(desktop, start, harumo.at(harumo.place("Command1", 4)))
        wait_slot(harumo, "K4", "Cdropped@[LF]text")
        wait_until(lambda: b"copied" in open(os.path.join(desktop.workdir, "peer.out"), "rb").read(),
                   "the peer told of its copy")
        drag(desktop, start, harumo.at(harumo.place("Command1", 2)))
        wait_until(lambda: open(os.path.join(desktop.workdir, "peer.out"), "rb").read().count(
            b"\n") == 2, "the second drag to end")
        out = open(os.path.join(desktop.workdir, "peer.out"), "rb").read()
        check(out.endswith(b"refused\n"), f"the locked slot took the drop: {out!r}")
        peer.terminate()
        values = close(harumo)
        check(values["K2"] == "Rkept", f"slot file {values}")


def case_drag_out_to_another_program(ctx):
    """A row's copy button dragged into another program gives it the slot's text as plain text,
    and the slot keeps it."""
    with ctx.desktop(window_manager=True) as desktop:
        harumo = start_with(ctx, desktop, {"K6": "Gcarried@[CRLF]out"})
        peer = desktop.start([PEER, "target"], log_name="peer")
        target = desktop.wait_window(name="^drag peer target$", timeout=START_TIMEOUT)
        left, top, width, height = desktop.geometry(target)
        drag(desktop, harumo.at(harumo.place("Command1", 6)),
             (left + width // 2, top + height // 2))
        out_path = os.path.join(desktop.workdir, "peer.out")
        wait_until(lambda: open(out_path, "rb").read().strip() != b"", "the drop in the peer")
        dropped = bytes.fromhex(open(out_path, "rb").read().decode().strip())
        check(dropped == b"carried\r\nout", f"the peer got {dropped!r}")
        peer.terminate()
        values = close(harumo)
        check(values["K6"] == "Gcarried@[CRLF]out", f"the drag moved the text: {values}")


def case_right_click_leaves_focus(ctx):
    """A right click opens the row menu over another program's focus, and once the menu has
    closed the keyboard is that program's again, as after any other click."""
    with ctx.desktop(window_manager=True) as desktop:
        harumo = start_with(ctx, desktop, {"K0": "Cx"})
        _, other = start_other_program(desktop)
        click_other(desktop, other)
        open_menu(harumo, 0, kind="ComP")
        desktop.key("Escape")
        wait_until(lambda: not menus(harumo), "the menu closed")
        wait_until(lambda: focused_window(desktop) == (other, other), "the other program's focus")
        open_menu(harumo, 0, kind="ComC")
        desktop.key("l")  # Lock: red
        wait_until(lambda: harumo.slots().get("K0") == "Rx", "the lock from the menu", 20)
        wait_until(lambda: focused_window(desktop) == (other, other), "the other program's focus")
        close(harumo)
