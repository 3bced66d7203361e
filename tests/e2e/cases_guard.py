"""One program per slot file, whatever is in its way: a fallback folder or a lock file that
someone else made, a name another user's program holds, and a close that takes long."""

import os
import signal
import socket
import sys
import time

from cases_instance import STORED, start_again
from desktop import DEFAULT_TIMEOUT, copy_program, wait_until
from harumo_e2e import NOBODY, RED, START_TITLE, check, write_slot_file

CLAIM_WAIT = 10.0  # seconds a start asks a program that does not answer


def instance_name(slot_file):
    """The name harumo gives the program running on a slot file (FNV-1a of its real path)."""
    value = 0xcbf29ce484222325
    for byte in os.path.realpath(slot_file).encode():
        value = ((value ^ byte) * 0x100000001b3) & 0xFFFFFFFFFFFFFFFF
    return f"harumo-{value:016x}"


def in_the_way(kind, place):
    """Puts something where an earlier harumo kept its guard."""
    if kind == "folder of another user":
        os.makedirs(place)
        os.chmod(place, 0o755)
        os.chown(place, NOBODY, NOBODY)
    elif kind == "link":
        os.symlink("/", place)
    elif kind in ("file", "empty lock"):
        open(place, "wb").close()
    elif kind == "garbage lock":
        with open(place, "wb") as file:
            file.write(b"\xff\xfe garbage\n\n")
    elif kind == "folder lock":
        os.makedirs(place)
    elif kind == "lock of a live program":
        with open(place, "wb") as file:
            file.write(f"{os.getppid()}\nharumo\n{socket.gethostname()}\n".encode())


def case_guard_cannot_be_dropped(ctx):
    """Whatever another user or an earlier program left in the temporary or runtime folder, the
    first start opens at once and the second hands over to it."""
    kinds = [("no runtime folder", kind) for kind in ("folder of another user", "link", "file")]
    kinds += [("runtime folder", kind) for kind in ("empty lock", "garbage lock", "folder lock",
                                                    "lock of a live program")]
    with ctx.desktop() as desktop:
        for number, (runtime, kind) in enumerate(kinds):
            folder = ctx.folder(f"program-{number}")
            slot_file = os.path.join(folder, "date.ini")
            write_slot_file(slot_file, STORED)
            private = ctx.folder(f"private-{number}")
            os.chmod(private, 0o700)
            if runtime == "no runtime folder":
                extra_env = {"XDG_RUNTIME_DIR": "", "TMPDIR": private}
                in_the_way(kind, os.path.join(private, f"harumo-{os.getuid()}"))
            else:
                extra_env = {"XDG_RUNTIME_DIR": private}
                in_the_way(kind, os.path.join(private, instance_name(slot_file) + ".lock"))
            where = f"{runtime}, {kind}"
            began = time.monotonic()
            harumo = ctx.start(desktop, folder, extra_env=extra_env)
            check(time.monotonic() - began < CLAIM_WAIT, f"{where}: the first start waited")
            harumo.wait_row_colour(2, RED)
            code, seconds, err = start_again(desktop, harumo.program, folder, extra_env)
            check(code == 0 and seconds < CLAIM_WAIT, f"{where}: second start {code} after "
                  f"{seconds:.1f} s, {err!r}")
            check(len(desktop.find_windows(cls="^harumo$")) == 1, f"{where}: a second window")
            harumo.close_box()
            check(harumo.wait_exit() == 0, f"{where}: exit code")


SQUATTER = """
import socket, sys
held = socket.socket(socket.AF_UNIX)
held.bind("\\0" + sys.argv[1])
held.listen()
print("held", flush=True)
while True:
    held.accept()[0].close()
"""


def case_name_held_by_another_user(ctx):
    """Another user's program that holds the name of this user's slot file is never asked and
    never believed: the start ends with one line that says why, and opens no slots."""
    with ctx.desktop() as desktop:
        folder = ctx.folder("program")
        slot_file = os.path.join(folder, "date.ini")
        write_slot_file(slot_file, STORED)
        before = open(slot_file, "rb").read()
        squatter = desktop.start([sys.executable, "-c", SQUATTER,
                                  f"{instance_name(slot_file)}-{os.getuid()}"],
                                 user=NOBODY, log_name="squatter")
        wait_until(lambda: "held" in desktop.output(squatter, "out"), "the name to be taken")
        program = copy_program(ctx.executable, folder)
        again = desktop.start([program], cwd=folder, log_name="refused")
        notice = desktop.wait_window(name="^(Harumo|ハルモ)$", pid=again.pid)
        check(not desktop.find_windows(cls="^harumo$", pid=again.pid) or
              desktop.find_windows(cls="^harumo$", pid=again.pid) == [notice],
              "the refused start opened its slots")
        desktop.close_window(notice)
        check(again.wait(timeout=DEFAULT_TIMEOUT) == 1, "exit code of the refused start")
        err = desktop.output(again)
        check(len(err.splitlines()) == 1 and "another user" in err, f"standard error {err!r}")
        check(open(slot_file, "rb").read() == before, "the slot file changed")


CALLER = """
import socket, sys
call = socket.socket(socket.AF_UNIX)
call.settimeout(60)
call.connect("\\0" + sys.argv[1])
print("connected", flush=True)
try:  # a caller that is not let in may be hung up on before it has said anything
    call.sendall(sys.argv[2].encode())
    answer = call.recv(64)
except (BrokenPipeError, ConnectionResetError):
    answer = b""
print("answer " + repr(answer), flush=True)
"""


def case_only_a_start_of_this_user_is_answered(ctx):
    """The running program answers a start of its own user only, and only its request: another
    user's call, a word it does not know and a line without an end are hung up on unheard, and
    a caller that says nothing keeps no later start waiting."""
    callers = [("another user", NOBODY, "show\n", b""),
               ("a word it does not know", None, "open\n", b""),
               ("a line without an end", None, "show" * 50, b""),
               ("a start of this user", None, "show\n", b"shown\n")]
    with ctx.desktop() as desktop:
        folder = ctx.folder("program")
        slot_file = os.path.join(folder, "date.ini")
        write_slot_file(slot_file, STORED)
        harumo = ctx.start(desktop, folder)
        name = f"{instance_name(slot_file)}-{os.getuid()}"

        def call(what, user, sent):
            caller = desktop.start([sys.executable, "-c", CALLER, name, sent], user=user,
                                   log_name=what.replace(" ", "-"))
            wait_until(lambda: "connected" in desktop.output(caller, "out"),
                       f"{what}: the call")
            return caller

        silent = call("silent", None, "")
        for what, user, sent, expected in callers:
            caller = call(what, user, sent)
            check(caller.wait(timeout=DEFAULT_TIMEOUT) == 0, f"{what}: the caller failed")
            heard = desktop.output(caller, "out").splitlines()[-1]
            check(heard == f"answer {expected!r}", f"{what}: {heard}")
        code, seconds, err = start_again(desktop, harumo.program, folder)
        check(code == 0 and seconds < CLAIM_WAIT, f"second start {code} after {seconds:.1f} s, "
              f"{err!r}")
        check(silent.poll() is None, "the silent caller was hung up on")
        harumo.close_box()
        check(harumo.wait_exit() == 0, "exit code")
        check(silent.wait(timeout=DEFAULT_TIMEOUT) == 0, "the silent caller was never let go")


def case_second_start_waits_for_a_long_close(ctx):
    """A start made while the running program takes long to save at its close (a huge board)
    waits for the close to end, however long past its usual patience, and then opens the
    slots that close saved."""
    slow = os.environ["HARUMO_SLOW_SAVE_LIB"]
    with ctx.desktop() as desktop:
        folder = ctx.folder("program")
        slot_file = os.path.join(folder, "date.ini")
        write_slot_file(slot_file, STORED)
        harumo = ctx.start(desktop, folder, extra_env={
            "LD_PRELOAD": slow, "HARUMO_TEST_SLOW_SAVE_SECONDS": str(int(CLAIM_WAIT) + 3)})
        harumo.click("ComC", 7)
        harumo.wait_row_colour(7, RED)
        harumo.close_box()
        # The save is under way once its temporary file is there.
        wait_until(lambda: any(name.startswith("date.ini.tmp-") for name in os.listdir(folder)),
                   "the close's save to begin")
        began = time.monotonic()
        again = desktop.start([harumo.program], cwd=folder, log_name="again")
        window = wait_until(lambda: desktop.find_windows(name="^" + START_TITLE + "$",
                                                         pid=again.pid),
                            "the second start's window", timeout=CLAIM_WAIT + 30)[0]
        waited = time.monotonic() - began
        check(harumo.wait_exit() == 0, "exit code of the first program")
        check(waited > CLAIM_WAIT, f"the second start opened after {waited:.1f} s, "
              "before the close ended")
        check(again.poll() is None, f"the second start ended: {desktop.output(again)!r}")
        desktop.close_window(window)
        check(again.wait(timeout=DEFAULT_TIMEOUT) == 0, "exit code of the second start")
        check(open(slot_file, "rb").read().count(b"K7=R") == 1, "the close's save")
