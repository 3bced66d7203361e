"""What a paste does when no text arrives: the slot keeps its text and a bell rings, whatever
the clipboard held instead; an empty text that does arrive empties the slot."""

import ctypes
import os
import sys
import time

from cases_reaching import focused_window
from harumo_e2e import check
from desktop import wait_until

PICTURE = b"\x89PNG\r\n\x1a\n"
OWNER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "clipboard_owner.py")


def clipboard_owner(desktop, *args):
    """Starts a program that owns the clipboard and behaves as args say (clipboard_owner.py)."""
    before = desktop.clipboard_owner()
    process = desktop.start([sys.executable, OWNER, *map(str, args)], log_name="clipboard_owner")
    wait_until(lambda: "ready" in desktop.output(process, "out"), f"the owner {args}")
    wait_until(lambda: desktop.clipboard_owner() not in (0, before), "the owner to take it")
    return process


def cover_and_uncover(desktop, window):
    """Maps a black window over window and takes it away again, as a passing window does: what
    was covered is gone until window paints it anew."""
    x = desktop.x
    x.xlib.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x.xlib.XDestroyWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    left, top, width, height = desktop.geometry(window)
    cover = x.xlib.XCreateSimpleWindow(x.display, x.root, left, top, width, height, 0, 0, 0)
    x.xlib.XMapWindow(x.display, cover)
    x.xlib.XSync(x.display, 0)
    time.sleep(0.1)
    x.xlib.XDestroyWindow(x.display, cover)
    x.xlib.XSync(x.display, 0)


def start_with_text(ctx, desktop, row, text):
    harumo = ctx.start(desktop)
    desktop.watch_bells()
    desktop.clipboard_put(text.encode())
    harumo.click("ComP", row)
    wait_until(lambda: harumo.has_caption("Command1", row), f"row {row} to show its label")
    check(desktop.bells() == 0, "a paste that worked beeped")
    return harumo


def expect_kept(harumo, desktop, row, bells, what):
    wait_until(lambda: desktop.bells() >= bells, f"the bell after {what}", timeout=10)
    harumo.settle()
    check(harumo.has_caption("Command1", row), f"{what} emptied the slot")
    check(desktop.bells() == bells, f"{desktop.bells()} bells after {what}")


def case_paste_without_text_keeps_slot(ctx):
    """A picture or files: nothing to paste, so the slot stays as it was; an
    empty text clears it."""
    with ctx.desktop() as desktop:
        harumo = start_with_text(ctx, desktop, 2, "keep me")
        desktop.clipboard_put(PICTURE, target="image/png")
        harumo.click("ComP", 2)
        expect_kept(harumo, desktop, 2, 1, "a picture")
        desktop.clipboard_put(b"file:///tmp/a.txt\r\n", target="text/uri-list")
        harumo.click("ComP", 2)
        expect_kept(harumo, desktop, 2, 2, "a file list")
        desktop.clipboard_put(b"")
        harumo.click("ComP", 2)
        wait_until(lambda: not harumo.has_caption("Command1", 2), "an empty text to clear it")
        check(desktop.bells() == 2, "an empty text beeped")
        harumo.close_box()
        check(harumo.wait_exit() == 0, "exit code")
        check(harumo.slots()["K2"] == "C", f"slot file {harumo.slots()}")


def case_failed_paste_keeps_slot(ctx):
    """Owners that list text and then do not deliver it: each paste keeps the slot, rings one
    bell, and gives up within the five seconds allowed for the whole read, not per step."""
    failures = (("refuse",), ("stall",), ("die-mid-incr", 20_000_000), ("hand-on",),
                ("serve", "UTF8_STRING", "2a000000", "INTEGER"))
    with ctx.desktop() as desktop:
        harumo = start_with_text(ctx, desktop, 4, "keep me")
        for bells, failure in enumerate(failures, start=1):
            owner = clipboard_owner(desktop, *failure)
            before = harumo.capture().region(0, 0, 40, 200)
            began = time.monotonic()
            harumo.click("ComP", 4)
            if failure[0] == "stall":
                # While it waits, the window paints what a passing window uncovered.
                time.sleep(0.3)
                cover_and_uncover(desktop, harumo.window)
                wait_until(lambda: harumo.capture().region(0, 0, 40, 200) == before,
                           "the window painted during the wait", timeout=2)
                check(desktop.bells() < bells, "the paint came only after the wait")
            wait_until(lambda: desktop.bells() >= bells, f"the bell after {failure}", timeout=10)
            waited = time.monotonic() - began
            check(waited < 6.0, f"{failure[0]}: gave up after {waited:.1f} s")
            harumo.settle()
            check(harumo.has_caption("Command1", 4), f"{failure[0]} emptied the slot")
            check(desktop.bells() == bells, f"{desktop.bells()} bells after {failure[0]}")
            if owner.poll() is None:
                owner.kill()
                owner.wait()
        harumo.close_box()
        check(harumo.wait_exit() == 0, "exit code")
        check(harumo.slots()["K4"] == "Ckeep me", f"slot file {harumo.slots()}")


def case_paste_takes_every_text_form(ctx):
    """Text offered only as UTF-16 (with or without a byte order mark), as COMPOUND_TEXT, under
    a MIME name in capitals, or as Latin-1 STRING arrives whole."""
    japanese = "ハルモ、café"
    forms = (
        ("text/plain;charset=utf-16", "\ufeff".encode("utf-16-le") + japanese.encode("utf-16-le"),
         japanese),
        ("text/plain;charset=utf-16", japanese.encode("utf-16-le"), japanese),
        ("COMPOUND_TEXT", b"caf\xe9 \x1b$)B" + "ハルモ".encode("euc-jp") + b"\x1b-B\xa3",
         "café ハルモŁ"),
        ("text/plain;charset=UTF-8", japanese.encode(), japanese),
        ("STRING", "naïve".encode("latin-1"), "naïve"),
    )
    with ctx.desktop() as desktop:
        harumo = ctx.start(desktop)
        desktop.watch_bells()
        for row, (target, data, _) in enumerate(forms):
            owner = clipboard_owner(desktop, "serve", target, data.hex())
            harumo.click("ComP", row)
            wait_until(lambda: harumo.has_caption("Command1", row), f"row {row} from {target}")
            owner.kill()
            owner.wait()
        check(desktop.bells() == 0, f"{desktop.bells()} bells")
        harumo.close_box()
        check(harumo.wait_exit() == 0, "exit code")
        values = harumo.slots()
        for row, (target, _, text) in enumerate(forms):
            check(values[f"K{row}"] == "C" + text, f"K{row} from {target}: {values[f'K{row}']!r}")


def case_copy_offers_every_text_form(ctx):
    """A copied slot is offered under each name that X11 programs ask for text by, Latin-1 for
    STRING included, and its owner names its targets."""
    text = "café ハルモ\r\n"
    with ctx.desktop() as desktop:
        harumo = start_with_text(ctx, desktop, 0, text)
        desktop.clipboard_put(b"something else")
        owner = desktop.clipboard_owner()
        harumo.click("Command1", 0)
        wait_until(lambda: desktop.clipboard_owner() != owner, "harumo to own the clipboard")
        targets = desktop.clipboard_get(target="TARGETS").decode().split()
        for target in ("UTF8_STRING", "text/plain;charset=utf-8", "text/plain", "STRING",
                       "TEXT", "TIMESTAMP"):
            check(target in targets, f"{target} not among {targets}")
        for target in ("UTF8_STRING", "text/plain;charset=utf-8", "text/plain", "TEXT"):
            check(desktop.clipboard_get(target=target) == text.encode(), f"{target}")
        check(desktop.clipboard_get(target="STRING") == "café ???\r\n".encode("latin-1"),
              f"STRING: {desktop.clipboard_get(target='STRING')!r}")
        check(desktop.clipboard_get(target="image/png") in (None, b""), "a picture")


def case_scratch_box_pastes_a_copied_slot(ctx):
    """The scratch box pastes what a slot's copy put on the clipboard at once: the program asks
    itself, and answers while it asks; what the box then copies, P takes back."""
    text = "from a slot ハルモ"
    with ctx.desktop(tray=False, window_manager=True) as desktop:
        harumo = start_with_text(ctx, desktop, 0, text)
        desktop.clipboard_put(b"something else")
        owner = desktop.clipboard_owner()
        harumo.click("Command1", 0)
        wait_until(lambda: desktop.clipboard_owner() != owner, "harumo to own the clipboard")
        box = harumo.place("Text2")
        empty = harumo.capture().region(*box)
        harumo.click("Text2")
        # Keys go where the X focus is, which the window manager hands over a moment after the
        # click.
        wait_until(lambda: focused_window(desktop)[0] == harumo.window,
                   "the scratch box to take the focus")
        began = time.monotonic()
        desktop.key("ctrl+v")
        wait_until(lambda: harumo.capture().region(*box) != empty, "the box's paste", timeout=3)
        check(time.monotonic() - began < 3, f"the box's paste took {time.monotonic() - began} s")
        # Cut from the box: the clipboard is now the box's, which P must ask while it waits.
        slot_owner = desktop.clipboard_owner()
        desktop.key("ctrl+a", "ctrl+x")
        wait_until(lambda: desktop.clipboard_owner() not in (0, slot_owner), "the box's cut")
        harumo.click("ComP", 1)
        wait_until(lambda: harumo.has_caption("Command1", 1), "row 1 from the box")
        check(desktop.bells() == 0, f"{desktop.bells()} bells")
        harumo.close_box()
        check(harumo.wait_exit() == 0, "exit code")
        check(harumo.slots()["K1"] == "C" + text, f"slot file {harumo.slots()}")


def case_clipboard_manager_keeps_copy_after_exit(ctx):
    """A slot copied last is handed to the desktop's clipboard manager when the program ends, so
    the text can still be pasted elsewhere."""
    text = "kept after the end ハルモ"
    with ctx.desktop() as desktop:
        harumo = start_with_text(ctx, desktop, 0, text)
        manager = desktop.start([sys.executable, OWNER, "manager"], log_name="manager")
        wait_until(lambda: "ready" in desktop.output(manager, "out"), "the clipboard manager")
        desktop.clipboard_put(b"something else")
        owner = desktop.clipboard_owner()
        harumo.click("Command1", 0)
        wait_until(lambda: desktop.clipboard_owner() != owner, "harumo to own the clipboard")
        harumo.close_box()
        check(harumo.wait_exit() == 0, "exit code")
        saved = desktop.output(manager, "out")
        check(f"saved {text.encode().hex()}" in saved, f"the manager got {saved!r}")
