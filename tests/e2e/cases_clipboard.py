"""What a paste does when no text arrives: the slot keeps its text and a bell rings, whatever
the clipboard held instead; an empty text that does arrive empties the slot."""

from harumo_e2e import check
from desktop import wait_until

PICTURE = b"\x89PNG\r\n\x1a\n"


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
