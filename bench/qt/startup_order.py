"""Lists the program's own functions that a start runs until its first picture, for the linker to
lay out together (app/startup_order.txt): a start then maps fewer pages of the program.

    startup_order.py <harumo executable> <output file>

The start runs under callgrind on a private Xvfb, with the benchmark's filled board; its profile
is taken once the window has shown and stood still. A name the program no longer has is skipped
by the linker, so the list only needs making again when much of the start has changed.
"""

import os
import re
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tests", "e2e"))
import measure  # noqa: E402
from desktop import Desktop, copy_program  # noqa: E402

SETTLE_SECONDS = 20  # callgrind runs the start some fifty times slower


def functions_run(profile, program_name):
    """The functions of the named object in a callgrind profile, which names each file and
    function in full once and by number afterwards."""
    names = {"ob": {}, "fn": {}}
    current_object = None
    found = []
    for line in profile.splitlines():
        match = re.match(r"^(c?)(ob|fn)=\((\d+)\)(?: (.*))?$", line)
        if not match:
            continue
        called, kind, number, name = match.groups()
        if name:
            names[kind][number] = name
        if called:
            continue
        if kind == "ob":
            current_object = names["ob"].get(number, "")
        elif current_object.endswith("/" + program_name):
            found.append(names["fn"].get(number, ""))
    return found


def main():
    harumo, output = os.path.abspath(sys.argv[1]), sys.argv[2]
    with tempfile.TemporaryDirectory(prefix="harumo-order-") as workdir:
        folder = os.path.join(workdir, "program")
        program = copy_program(harumo, folder)
        measure.filled_slot_file(folder)
        profile = os.path.join(workdir, "callgrind.out")
        with Desktop(tray=False, workdir=os.path.join(workdir, "desktop")) as desktop:
            screen = measure.Screen(desktop)
            process = desktop.start(["valgrind", "--tool=callgrind", "--demangle=no",
                                     f"--callgrind-out-file={profile}", program], cwd=folder)
            screen.next_mapped(timeout=120)
            time.sleep(SETTLE_SECONDS)
            subprocess.run(["callgrind_control", "--dump", str(process.pid)], check=True,
                           stdout=subprocess.DEVNULL)
            time.sleep(2)
            process.kill()
            process.wait()
        with open(profile + ".1") as dump:
            run = functions_run(dump.read(), os.path.basename(program))
    symbols = subprocess.run(["nm", "--defined-only", harumo], capture_output=True, text=True,
                             check=True).stdout.split()
    known = set(symbols)
    wanted = sorted({name for name in run if name in known and name != "main"})
    with open(output, "w") as out:
        out.write("\n".join(wanted) + "\n")
    print(f"{len(wanted)} functions written to {output}")


if __name__ == "__main__":
    main()
