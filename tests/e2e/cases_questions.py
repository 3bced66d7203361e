"""A question on the screen is where harumo is: starting it again brings the question forward."""

import os

from cases_instance import active_window, start_again
from cases_saving import main_windows
from desktop import DEFAULT_TIMEOUT, START_TIMEOUT, copy_program, wait_until
from harumo_e2e import check


def case_second_start_raises_start_question(ctx):
    """Started again while it asks about an unreadable date.ini from behind another program's
    window, harumo brings the question to the front and focused, still with no window under it,
    and the new start ends with code 0."""
    with ctx.desktop(window_manager=True) as desktop:
        folder = ctx.folder("asking")
        os.mkdir(os.path.join(folder, "date.ini"))  # a folder cannot be read as the slot file
        program = copy_program(ctx.executable, folder)
        process = desktop.start([program], cwd=folder, log_name="harumo-asking")
        question = desktop.wait_window(name="cannot read", pid=process.pid, timeout=START_TIMEOUT)
        desktop.start(["xmessage", "-geometry", "+0+0", "another program"])
        other = desktop.wait_window(name="^xmessage$")
        desktop.activate(other)
        wait_until(lambda: active_window(desktop) == other, "the other program focused")
        code, _, err = start_again(desktop, program, folder)
        check(code == 0, f"exit code {code}, {err!r}")
        wait_until(lambda: active_window(desktop) == question, "the question focused")
        check(main_windows(desktop, process) == [], "a window under the question")
        process.terminate()
        process.wait(timeout=DEFAULT_TIMEOUT)
