"""The command line: help and version without a display, an unknown option refused with the
usage, and a start with no display to show the window on, each said plainly."""

import os
import subprocess

from harumo_e2e import check

ENGLISH = {"LANG": "C.UTF-8"}
JAPANESE = {"LANG": "ja_JP.UTF-8", "LANGUAGE": "ja"}
USAGE = {"en": "Usage: harumo [OPTION]", "ja": "使い方: harumo [オプション]"}


def run(ctx, arguments, language=ENGLISH, **display):
    """The program with no display at all, unless one is given; what it printed and its end."""
    env = {name: value for name, value in os.environ.items()
           if name not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANGUAGE", "LC_ALL",
                           "LC_MESSAGES")}
    env.update(language)
    env.update(display)
    result = subprocess.run([ctx.executable, *arguments], env=env, capture_output=True,
                            timeout=60, cwd=ctx.folder("program"))
    return result.returncode, result.stdout.decode(), result.stderr.decode()


def case_command_line(ctx):
    """--help and --version answer on standard output without a display, in the desktop's
    language; an unknown option or argument is named with the usage on standard error and ends
    the start; a start without a display, or with one that cannot be reached, says so in one
    line and ends."""
    code, out, err = run(ctx, ["--help"])
    check(code == 0 and out.startswith(USAGE["en"] + "\n"), f"--help: {code} {out!r} {err!r}")
    check("--version" in out and "--help" in out and err == "", f"--help lists: {out!r} {err!r}")
    code, out, _ = run(ctx, ["-h"], JAPANESE)
    check(code == 0 and out.startswith(USAGE["ja"] + "\n"), f"-h in Japanese: {out!r}")

    code, out, err = run(ctx, ["--version"])
    check((code, out, err) == (0, "harumo 1.0.0\n", ""), f"--version: {code} {out!r} {err!r}")

    for arguments, named in ((["--bogus"], "--bogus"), (["-platform", "xcb", "slots.ini"],
                                                        "slots.ini")):
        code, out, err = run(ctx, arguments)
        check(code == 2 and out == "", f"{arguments}: {code} {out!r}")
        first, rest = err.split("\n", 1)
        check(first == f"harumo: unknown option {named}", f"{arguments}: {first!r}")
        check(USAGE["en"] in rest and "--help" in rest, f"{arguments}: no usage in {rest!r}")

    for display, said in (({}, "there is no display"), ({"DISPLAY": ":5999"},
                                                       "cannot open the display :5999")):
        code, out, err = run(ctx, [], **display)
        check(code == 1 and out == "", f"{display}: {code} {out!r}")
        check(err.count("\n") == 1 and said in err, f"{display}: {err!r}")
    code, _, err = run(ctx, [], JAPANESE)
    check(code == 1 and "ディスプレイがありません" in err and err.count("\n") == 1,
          f"no display in Japanese: {err!r}")
