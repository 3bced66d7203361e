"""What harumo.exe's slot file keeps exactly, under Wine: texts that begin with spaces or with the
marker that keeps them, a slot of one space, and a text that holds the markers of line breaks,
across a restart; and a date.ini that an editor
saved as "Unicode" (UTF-16 with its byte order mark), which opens with its slots and is still
UTF-16 after the save."""

import unittest

import wine_harumo as wh

SPACED = {
    0: "    indented();",
    1: "@[SP] begins with the marker",
    2: " ",
    3: "split with @[LF] and @[CRLF]",
}
STORED = [b"K0=C@[SP]    indented();\r\n", b"K1=C@[SP]@[SP] begins with the marker\r\n",
          b"K2=C@[SP] \r\n", b"K3=Csplit with @[@][LF] and @[@][CRLF]\r\n"]

NOTEPAD_UNICODE = ("[DATA]\r\nK0=Rハルモ@[CRLF]二行目\r\nK3=G@[SP]  spaced\r\n"
                   "[Other]\r\nname=日本 \U0001F600\r\n")


def saved_bytes(harumo):
    try:
        return harumo.read_slot_file()
    except FileNotFoundError:
        return b""


def copy(harumo, row):
    """Clicks the copy button, with another text on the clipboard before it, and returns what the
    clipboard then holds."""
    harumo.desk.clipboard_put(b"something else")
    owner = harumo.desk.clipboard_owner()
    harumo.click("Command1", row)
    wh.dt.wait_until(lambda: harumo.desk.clipboard_owner() != owner, "harumo to take the clipboard")
    return harumo.desk.clipboard_get().decode()


class LeadingSpacesTest(unittest.TestCase):
    def setUp(self):
        self.desk = wh.dt.Desktop(tray=True)
        self.runs = []

    def tearDown(self):
        for harumo in self.runs:
            harumo.stop()
        self.desk.stop()

    def start(self):
        harumo = wh.Harumo(self.desk, folder="format")
        self.runs.append(harumo)
        return harumo

    def test_leading_spaces_and_the_marker_survive_a_restart(self):
        first = self.start()
        for row, text in SPACED.items():
            self.desk.clipboard_put(text.encode())
            first.click("ComP", row)
            # The background save shows that the paste has landed.
            wh.dt.wait_until(lambda: STORED[row] in saved_bytes(first), f"row {row} saved",
                             timeout=15)
        self.assertEqual(first.close_and_wait(), 0)
        first.stop()
        saved = first.read_slot_file()

        again = self.start()
        for row, text in SPACED.items():
            self.assertEqual(copy(again, row), text, f"row {row}")
        self.assertEqual(again.close_and_wait(), 0)
        self.assertEqual(again.read_slot_file(), saved, "a second save changed the file")


class Utf16FileTest(wh.HarumoCase):
    date_ini = b"\xff\xfe" + NOTEPAD_UNICODE.encode("utf-16-le")

    def test_a_unicode_file_opens_with_its_slots_and_stays_utf16(self):
        self.assertEqual(self.harumo.row_colours(0), [wh.RED] * 3)
        self.assertEqual(self.harumo.row_colours(3), [wh.GREEN] * 3)
        # Wine hands the text to X with LF line ends.
        self.assertEqual(copy(self.harumo, 0), "ハルモ\n二行目")
        self.assertEqual(copy(self.harumo, 3), "  spaced")
        self.desk.clipboard_put("新しい text 😀".encode())
        self.harumo.click("ComP", 1)
        wh.dt.wait_until(lambda: "K1=C新しい text 😀\r\n".encode("utf-16-le")
                         in self.harumo.read_slot_file(), "row 1 saved", timeout=15)
        self.assertEqual(self.harumo.close_and_wait(), 0)
        saved = self.harumo.read_slot_file()
        self.assertTrue(saved.startswith(b"\xff\xfe"), saved[:8])
        text = saved[2:].decode("utf-16-le")
        self.assertIn("[Other]\r\nname=日本 \U0001F600\r\n", text)
        self.assertIn("K0=Rハルモ@[CRLF]二行目\r\n", text)
        self.assertIn("K3=G@[SP]  spaced\r\n", text)
        self.assertIn("K19=C\r\n", text)
        self.assertEqual(text.count("[DATA]"), 1, "a narrow section was added")
        self.assertTrue(text.count("\r\n") == text.count("\n") == text.count("\r"),
                        "line ends other than CR LF")


if __name__ == "__main__":
    wh.main()
