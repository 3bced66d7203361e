"""What the slot file keeps exactly: leading spaces, a text that begins with the marker that keeps
them, a text that holds the markers of line breaks, and a file an editor saved as UTF-16."""

import os

from desktop import wait_until
from harumo_e2e import GREEN, RED, check, read_slot_file

SPACED = {
    0: "    indented();",
    1: "@[SP] begins with the marker",
    2: " ",
    3: "split with @[LF] and @[CRLF]",
}
STORED = {
    "K0": "C@[SP]    indented();",
    "K1": "C@[SP]@[SP] begins with the marker",
    "K2": "C@[SP] ",
    "K3": "Csplit with @[@][LF] and @[@][CRLF]",
}


def paste(desktop, harumo, row, text):
    desktop.clipboard_put(text.encode())
    harumo.click("ComP", row)
    harumo.settle()


def copied(desktop, harumo, row):
    desktop.clipboard_put(b"something else")
    harumo.click("Command1", row)
    wait_until(lambda: desktop.clipboard_get() != b"something else", f"row {row} copied")
    return desktop.clipboard_get().decode()


def case_leading_spaces_survive_restart(ctx):
    """Pasted texts that begin with spaces, or with the marker itself, a slot of one space, and a
    text that holds the markers of line breaks come back whole after a restart; the file holds them
    behind their markers."""
    with ctx.desktop() as desktop:
        folder = ctx.folder("program")
        harumo = ctx.start(desktop, folder)
        for row, text in SPACED.items():
            paste(desktop, harumo, row, text)
        harumo.close_box()
        check(harumo.wait_exit() == 0, "exit code")
        values = read_slot_file(harumo.slot_file)
        check(all(values.get(key) == value for key, value in STORED.items()), f"slot file {values}")

        again = ctx.start(desktop, folder)
        for row, text in SPACED.items():
            got = copied(desktop, again, row)
            check(got == text, f"row {row} came back as {got!r}")
        again.close_box()
        check(again.wait_exit() == 0, "exit code")
        check(read_slot_file(again.slot_file) == values, "a second save changed the file")


NOTEPAD_UNICODE = ("[DATA]\r\nK0=Rハルモ@[CRLF]二行目\r\nK3=G@[SP]  spaced\r\n"
                   "[Other]\r\nname=日本 \U0001F600\r\n")


def case_utf16_file_stays_utf16(ctx):
    """A date.ini saved by an editor as "Unicode" (UTF-16 with its byte order mark) opens with its
    slots; after a change and a save it is still UTF-16, with CR LF line ends, its other lines as
    they were, and no narrow bytes appended."""
    with ctx.desktop() as desktop:
        folder = ctx.folder("program")
        path = os.path.join(folder, "date.ini")
        with open(path, "wb") as file:
            file.write(b"\xff\xfe" + NOTEPAD_UNICODE.encode("utf-16-le"))
        harumo = ctx.start(desktop, folder)
        check(harumo.row_colour(0) == RED, "row 0 not locked red")
        check(harumo.row_colour(3) == GREEN, "row 3 not locked green")
        check(copied(desktop, harumo, 0) == "ハルモ\r\n二行目", "row 0's text")
        check(copied(desktop, harumo, 3) == "  spaced", "row 3's text")
        paste(desktop, harumo, 1, "新しい text")
        harumo.close_box()
        check(harumo.wait_exit() == 0, "exit code")

        with open(path, "rb") as file:
            saved = file.read()
        check(saved.startswith(b"\xff\xfe"), f"the byte order mark went: {saved[:8]!r}")
        text = saved[2:].decode("utf-16-le")
        check("[Other]\r\nname=日本 \U0001F600\r\n" in text, f"the other section changed: {text!r}")
        check("K0=Rハルモ@[CRLF]二行目\r\n" in text and "K1=C新しい text\r\n" in text and
              "K3=G@[SP]  spaced\r\n" in text, f"slots as saved: {text!r}")
        check(text.count("\r\n") == text.count("\n") == text.count("\r"), "line ends not CR LF")
        check(text.count("[DATA]") == 1 and "K19=C\r\n" in text, f"slots as saved: {text!r}")
