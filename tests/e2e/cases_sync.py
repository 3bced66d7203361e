"""The slot file shared with other programs and other machines, and where an installed program
keeps it."""

import os
import shutil
import tempfile

from harumo_e2e import RED, check, read_slot_file


def case_installed_program_keeps_slots_in_data_folder(ctx):
    """A program below /usr run as root, who may write there, keeps its slots in root's data
    folder, not among the programs."""
    check(os.geteuid() == 0, "this case needs root")
    os.makedirs("/usr/local/lib", exist_ok=True)
    installed = tempfile.mkdtemp(prefix="harumo-e2e-", dir="/usr/local/lib")
    try:
        os.chmod(installed, 0o755)
        home = ctx.folder("root-home")
        with ctx.desktop() as desktop:
            harumo = ctx.start(desktop, installed, home=home)
            harumo.click("ComC", 2)
            harumo.wait_row_colour(2, RED)
            harumo.close_box()
            check(harumo.wait_exit() == 0, "exit code")
        kept = os.path.join(home, ".local", "share", "harumo", "date.ini")
        check(read_slot_file(kept).get("K2") == "R", f"slots in the data folder: {kept}")
        check(os.listdir(installed) == ["harumo"], f"beside the program: {os.listdir(installed)}")
    finally:
        shutil.rmtree(installed, ignore_errors=True)
