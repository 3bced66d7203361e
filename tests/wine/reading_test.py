"""What harumo.exe shows about its slots under Wine: a tooltip with the slot's preview when the
pointer rests on a copy button, though the window is not the active one."""

import unittest

import wine_harumo as wh


class ReadingTest(wh.HarumoCase):
    date_ini = b"[DATA]\r\nK2=Cfirst@[CRLF]second@[CRLF]third\r\n"

    def other_windows(self):
        return [w for w in self.desk.find_windows(cls="harumo") if w != self.harumo.window]

    def test_1_resting_on_a_copy_button_shows_its_preview(self):
        before = set(self.other_windows())
        self.desk.pointer_rest(*self.harumo.button_centre("Command1", 2))
        tips = wh.dt.wait_until(lambda: set(self.other_windows()) - before,
                                "a tooltip over the copy button")
        _, _, width, height = self.desk.geometry(next(iter(tips)))
        self.assertTrue(height > 3 * 12 and width > 30, f"three lines of preview: {width}x{height}")
        self.desk.move(5, 5)
        wh.dt.wait_until(lambda: not set(self.other_windows()) - before, "the tooltip to go")


if __name__ == "__main__":
    wh.main()
