"""The slot file where it lies: temporary files that killed saves left behind, a program folder
renamed while the program runs, a folder whose name is not UTF-8, and a date.ini with two names
(hard links)."""

import os
import signal
import subprocess
import time

from cases_instance import start_again
from desktop import START_TIMEOUT, copy_program, wait_until
from harumo_e2e import RED, check, read_slot_file, write_slot_file

AN_HOUR = 3600


def ended_process():
    """The number of a process that has ended, so that no running save can have it."""
    process = subprocess.Popen(["true"])
    process.wait()
    return process.pid


def case_stale_temporaries_cleared(ctx):
    """What saves killed half-way left beside date.ini is gone once the program has started,
    also under the number of a process that started after the leftover was written (a number
    given out again); a running save's temporary, files that only look alike, and a link of that
    shape and the file outside the folder that it leads to all stay."""
    with ctx.desktop() as desktop:
        folder = ctx.folder("program")
        outside = os.path.join(ctx.folder("outside"), "precious")
        with open(outside, "wb") as file:
            file.write(b"not harumo's")
        write_slot_file(os.path.join(folder, "date.ini"), {"K0": "Rkept"})
        ended = ended_process()
        writer = subprocess.Popen(["sleep", "60"])
        stale = [f"date.ini.tmp-{ended}-0a1b2c3d", f"date.ini.tmp-{ended}-7"]
        reused = f"date.ini.tmp-{writer.pid}-0dd0c0de"
        kept = [f"date.ini.tmp-{writer.pid}-00ff00ff", f"date.ini.tmp-{ended}-notours",
                "date.ini.tmp-notes", "date.ini.bak"]
        link = f"date.ini.tmp-{ended}-0badf00d"
        try:
            for name in stale + [reused] + kept:
                with open(os.path.join(folder, name), "wb") as file:
                    file.write(b"x" * 100_000)
            # Written an hour before the process now under that number started.
            an_hour_ago = time.time() - AN_HOUR
            os.utime(os.path.join(folder, reused), (an_hour_ago, an_hour_ago))
            os.symlink(outside, os.path.join(folder, link))
            harumo = ctx.start(desktop, folder)
            left = set(os.listdir(folder))
            check(not left & set(stale + [reused]),
                  f"left over: {sorted(left & set(stale + [reused]))}")
            check(set(kept + [link]) <= left,
                  f"removed what was not a leftover: {sorted(set(kept + [link]) - left)}")
            check(open(outside, "rb").read() == b"not harumo's", "the link's target was touched")
            check(harumo.row_colour(0) == RED, "the slot file was not read")
            harumo.close_box()
            check(harumo.wait_exit() == 0, "exit code")
            check(harumo.slots().get("K0") == "Rkept", f"slot file {harumo.slots()}")
        finally:
            writer.kill()
            writer.wait()


def case_hard_linked_slot_files_are_one_file(ctx):
    """Two program folders whose date.ini are two names of one file: the second start hands
    over to the first program instead of running beside it, and the first program's save reaches
    the file under both names, which stay one file."""
    with ctx.desktop() as desktop:
        first = ctx.folder("first")
        second = ctx.folder("second")
        write_slot_file(os.path.join(first, "date.ini"), {"K0": "Rkept"})
        os.link(os.path.join(first, "date.ini"), os.path.join(second, "date.ini"))
        harumo = ctx.start(desktop, first)
        code, _, err = start_again(desktop, copy_program(harumo.program, second), second)
        check(code == 0, f"exit code {code}, {err!r}")
        check(len(desktop.find_windows(cls="^harumo$")) == 1, "a second window")
        harumo.click("ComC", 3)
        harumo.wait_row_colour(3, RED)
        harumo.close_box()
        check(harumo.wait_exit() == 0, "exit code")
        names = [os.path.join(folder, "date.ini") for folder in (first, second)]
        inodes = {os.stat(name).st_ino for name in names}
        check(len(inodes) == 1, "the save parted the two names")
        values = read_slot_file(names[1])
        check((values.get("K0"), values.get("K3")) == ("Rkept", "R"), f"slot file {values}")
        check(os.stat(names[0]).st_nlink == 2, "a name was lost")
        check(not [name for name in os.listdir(first) if ".tmp-" in name],
              f"a temporary was left: {os.listdir(first)}")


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


def case_link_out_of_reach_is_said_at_start(ctx):
    """date.ini links into a folder that is not there (a drive not mounted): the start says that
    it cannot be read, as of any unreadable file, instead of showing empty slots as if there were
    none, and nothing is put in the link's place."""
    with ctx.desktop() as desktop:
        folder = ctx.folder("program")
        target = os.path.join(ctx.workdir, "unmounted", "date.ini")
        slot_file = os.path.join(folder, "date.ini")
        os.symlink(target, slot_file)
        program = copy_program(ctx.executable, folder)
        process = desktop.start([program], cwd=folder, log_name="harumo")
        wait_until(lambda: desktop.find_windows(name="cannot read the slots", pid=process.pid),
                   "the question at start", START_TIMEOUT)
        process.send_signal(signal.SIGTERM)
        check(process.wait(timeout=15) == 0, "exit code")
        err = desktop.output(process)
        check(f"cannot follow the link {slot_file}" in err, f"standard error: {err!r}")
        check(os.path.islink(slot_file), "the link was replaced")
        check(not os.path.exists(os.path.dirname(target)), "the folder out of reach was made")
