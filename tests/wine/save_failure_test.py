"""A close of harumo.exe under Wine whose save fails, here because "date.ini" is a folder: the
program asks, Try Again tries and asks again, Cancel keeps it running with the window shown,
Continue ends it without saving."""

import os
import time
import unittest

import wine_harumo as wh

DIALOG_TITLE = "^ハルモ$"


class SaveFailureTest(wh.HarumoCase):

    @classmethod
    def prepare(cls, harumo):
        os.mkdir(harumo.slot_file)

    def ask(self):
        self.harumo.desk.close_window(self.harumo.window)
        return self.desk.wait_window(name=DIALOG_TITLE)

    def answer(self, dialog, key):
        self.harumo.press_in(dialog, key)
        wh.dt.wait_until(lambda: not self.desk.find_windows(name=DIALOG_TITLE), "the question to go")

    def test_1_try_again_asks_again_and_cancel_keeps_the_program_running(self):
        dialog = self.ask()
        self.harumo.press_in(dialog, "t")
        wh.dt.wait_until(lambda: dialog not in self.desk.find_windows(name=DIALOG_TITLE),
                         "the first question to go")
        self.answer(self.desk.wait_window(name=DIALOG_TITLE), "Escape")
        time.sleep(0.5)
        self.assertIsNone(self.harumo.process.poll())
        self.assertTrue(self.desk.viewable(self.harumo.window))
        self.harumo.click("ComC", 0)
        wh.dt.wait_until(lambda: self.harumo.row_colours(0) == [wh.RED] * 3, "row 0 still works")

    def test_2_continue_quits_without_saving(self):
        self.answer(self.ask(), "c")
        wh.dt.wait_until(lambda: self.harumo.process.poll() is not None, "the program to end")
        self.assertEqual(self.harumo.process.returncode, 0)
        self.assertTrue(os.path.isdir(self.harumo.slot_file))


if __name__ == "__main__":
    wh.main()
