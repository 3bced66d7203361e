"""Copy and paste of harumo.exe under Wine through the real X clipboard, which Wine bridges to
CF_UNICODETEXT and CF_TEXT, and as another Windows program reads them: Japanese text, text that
code page 932 cannot hold, line breaks, a locked slot, and a clipboard that another program keeps
open for a moment. The program sits in a folder whose name is Japanese with an emoji, and its
close writes the slot file there, each value in code page 932 where it fits and in UTF-8 where
not."""

import unittest

import wine_harumo as wh

JAPANESE = "ハルモの貼り付け、全角スペース　も"
OUTSIDE_932 = "絵文字😀と简体字"
TWO_LINES = "first line\nsecond line"


class ClipboardTest(wh.HarumoCase):
    folder = "ハルモ😀フォルダ"

    def put(self, text):
        self.desk.clipboard_put(text.encode())

    def paste(self, row, text):
        self.put(text)
        self.harumo.click("ComP", row)

    def copy(self, row):
        """Clicks the copy button, with another program's text on the clipboard before it, and
        returns what the clipboard then holds."""
        self.put("something else")
        owner = self.desk.clipboard_owner()
        self.harumo.click("Command1", row)
        wh.dt.wait_until(lambda: self.desk.clipboard_owner() != owner, "harumo to take the clipboard")
        return self.desk.clipboard_get().decode()

    def test_1_japanese_text_goes_in_and_out_unchanged(self):
        self.paste(0, JAPANESE)
        self.assertEqual(self.copy(0), JAPANESE)
        self.assertEqual(self.harumo.windows_clipboard(),
                         {"text": JAPANESE.encode("cp932"), "unicode": JAPANESE})

    def test_2_text_outside_code_page_932_is_kept_whole(self):
        self.paste(1, OUTSIDE_932)
        self.assertEqual(self.copy(1), OUTSIDE_932)
        self.assertEqual(self.harumo.windows_clipboard()["unicode"], OUTSIDE_932)
        self.assertEqual(self.copy(1), OUTSIDE_932, "a copy leaves the slot as it was")

    def test_3_line_breaks_survive(self):
        self.paste(2, TWO_LINES)
        self.assertEqual(self.copy(2), TWO_LINES)

    def test_4_a_locked_slot_is_copied_but_not_pasted_into(self):
        self.harumo.click("ComC", 0)
        wh.dt.wait_until(lambda: self.harumo.row_colours(0) == [wh.RED] * 3, "row 0 locked")
        self.paste(0, "must not land")
        self.assertEqual(self.copy(0), JAPANESE)

    def test_5_copy_of_an_empty_slot_leaves_no_text(self):
        self.assertIn(self.copy(7), ("", None))

    def test_6_a_clipboard_another_program_holds_for_a_moment_is_waited_for(self):
        self.put("waited for")
        holder = self.harumo.hold_clipboard(1500)
        self.harumo.click("ComP", 5)
        wh.dt.wait_until(lambda: holder.poll() is not None, "the other program to let go")
        self.assertEqual(holder.returncode, 0)
        self.assertEqual(self.copy(5), "waited for")

    def test_9_close_saves_each_value_in_the_code_page_that_holds_it(self):
        self.assertEqual(self.harumo.close_and_wait(), 0)
        lines = self.harumo.read_slot_file().split(b"\r\n")
        self.assertEqual(lines[0], b"[DATA]")
        self.assertEqual(lines[1], b"K0=R" + JAPANESE.encode("cp932"))
        self.assertEqual(lines[2], b"K1=C" + OUTSIDE_932.encode())
        self.assertEqual(lines[3], b"K2=Cfirst line@[CRLF]second line")
        self.assertEqual(lines[4:21], [f"K{n}=C{'waited for' if n == 5 else ''}".encode()
                                       for n in range(3, 20)])
        self.assertEqual(lines[21], b"[WINDOW]")  # the window's place follows


if __name__ == "__main__":
    wh.main()
