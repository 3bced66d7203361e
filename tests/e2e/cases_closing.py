"""Cases about the way out: what a close does to work still under way."""

import signal

from cases_clipboard import clipboard_owner
from desktop import wait_until
from harumo_e2e import check


def case_close_during_paste_keeps_it(ctx):
    """The close box or a signal while P waits for a slow owner: the paste lands, and the close
    that follows saves it."""
    text = "arrived after the close"
    with ctx.desktop() as desktop:
        for row, how in enumerate(("close box", "SIGTERM")):
            harumo = ctx.start(desktop, ctx.folder(f"program-{row}"))
            owner = clipboard_owner(desktop, "late", 2, text.encode().hex())
            harumo.click("ComP", row)
            wait_until(lambda: "asked" in desktop.output(owner, "out"), "the owner to be asked")
            if how == "close box":
                harumo.close_box()
            else:
                harumo.process.send_signal(signal.SIGTERM)
            check(harumo.wait_exit() == 0, f"exit code after the {how}")
            values = harumo.slots()
            check(values.get(f"K{row}") == "C" + text, f"after the {how}: slot file {values}")
            err = desktop.output(harumo.process)
            check(err == "", f"after the {how}: standard error {err!r}")
            owner.kill()
            owner.wait()
