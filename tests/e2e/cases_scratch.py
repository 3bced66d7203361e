"""The scratch box: a free text pad that is an editor from the first click, as if it had always
been one."""

from cases_reaching import focused_window
from desktop import wait_until

TYPED = "scratch pad, line one"


def case_scratch_box_takes_text_from_the_first_click(ctx):
    """The first click puts the caret into the box and the keys that follow are its text: the
    text, selected and copied with the usual keys, comes back from the clipboard whole."""
    with ctx.desktop(tray=False, window_manager=True) as desktop:
        harumo = ctx.start(desktop)
        box = harumo.place("Text2")
        empty = harumo.capture().region(*box)
        harumo.click("Text2")
        # Keys go where the X focus is, which the window manager hands over a moment after the
        # click.
        wait_until(lambda: focused_window(desktop)[0] == harumo.window,
                   "the scratch box to take the focus")
        desktop.type(TYPED)
        wait_until(lambda: harumo.capture().region(*box) != empty, "the typed text to show")
        desktop.key("ctrl+a", "ctrl+c")
        wait_until(lambda: desktop.clipboard_get() == TYPED.encode(),
                   "the scratch box's text on the clipboard")
