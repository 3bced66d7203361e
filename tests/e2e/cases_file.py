"""The slot file where it lies: temporary files that killed saves left behind, a program folder
renamed while the program runs, and a folder whose name is not UTF-8."""

import os
import signal
import subprocess

from harumo_e2e import RED, check, read_slot_file, write_slot_file


def ended_process():
    """The number of a process that has ended, so that no running save can have it."""
    process = subprocess.Popen(["true"])
    process.wait()
    return process.pid


def case_stale_temporaries_cleared(ctx):
    """What saves killed half-way left beside date.ini is gone once the program has started;
    a running save's temporary and files that only look alike stay."""
    with ctx.desktop() as desktop:
        folder = ctx.folder("program")
        write_slot_file(os.path.join(folder, "date.ini"), {"K0": "Rkept"})
        ended = ended_process()
        stale = [f"date.ini.tmp-{ended}-0a1b2c3d", f"date.ini.tmp-{ended}-7"]
        writer = subprocess.Popen(["sleep", "60"])
        kept = [f"date.ini.tmp-{writer.pid}-00ff00ff", f"date.ini.tmp-{ended}-notours",
                "date.ini.tmp-notes", "date.ini.bak"]
        try:
            for name in stale + kept:
                with open(os.path.join(folder, name), "wb") as file:
                    file.write(b"x" * 100_000)
            harumo = ctx.start(desktop, folder)
            left = set(os.listdir(folder))
            check(not left & set(stale), f"left over: {sorted(left & set(stale))}")
            check(set(kept) <= left, f"removed what was not a leftover: {sorted(set(kept) - left)}")
            check(harumo.row_colour(0) == RED, "the slot file was not read")
            harumo.close_box()
            check(harumo.wait_exit() == 0, "exit code")
            check(harumo.slots().get("K0") == "Rkept", f"slot file {harumo.slots()}")
        finally:
            writer.kill()
            writer.wait()


def case_folder_name_not_utf8(ctx):
    """A program folder named in another encoding (Latin-1 "café") still has its date.ini read
    at start and written at close."""
    with ctx.desktop() as desktop:
        folder = ctx.folder(os.fsdecode(b"caf\xe9"))
        write_slot_file(os.path.join(folder, "date.ini"), {"K0": "Rkept"})
        harumo = ctx.start(desktop, folder)
        check(harumo.row_colour(0) == RED, "the slot file beside the program was not read")
        harumo.click("ComC", 1)
        harumo.wait_row_colour(1, RED)
        harumo.close_box()
        check(harumo.wait_exit() == 0, "exit code")
        values = read_slot_file(os.path.join(folder, "date.ini"))
        check(values.get("K0") == "Rkept" and values.get("K1") == "R", f"slot file {values}")
        check(os.listdir(os.path.dirname(folder)).count(os.path.basename(folder)) == 1,
              "a second folder was made")


def case_renamed_program_folder(ctx):
    """The program's folder renamed while it runs: the save does not make the old folder again
    to write there unseen, and says that the folder no longer exists."""
    with ctx.desktop() as desktop:
        folder = ctx.folder("program")
        harumo = ctx.start(desktop, folder)
        moved = folder + "-moved"
        os.rename(folder, moved)
        harumo.click("ComC", 0)
        harumo.wait_row_colour(0, RED)
        harumo.process.send_signal(signal.SIGTERM)
        check(harumo.wait_exit() == 0, "exit code")
        err = desktop.output(harumo.process)
        check("no longer exists" in err and folder in err, f"standard error: {err!r}")
        check(not os.path.exists(folder), "the old folder was made again")
        check(not os.path.exists(os.path.join(moved, "date.ini")), "saved into the moved folder")
