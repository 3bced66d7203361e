"""harumo.exe under Wine when the close cannot save, here because date.ini is read-only: a task
dialog offers four ways on, each its own button. Keep running leaves the window working, Try
again saves once the file can be written, Save to another file opens the standard save dialog,
whose cancel asks again, and Quit without saving ends the program with the file as it was."""

import os
import unittest

import wine_harumo as wh

DIALOG_TITLE = "^ハルモ$"
SAVE_DIALOG_TITLE = "保存先|Save the slots"
TRY_AGAIN = "もう一度保存する(&T)"
ELSEWHERE = "別のファイルに保存する(&S)..."
QUIT = "保存せずに終了(&Q)"
KEEP_RUNNING = "終了しない(&K)"


class SaveChoices(wh.HarumoCase):
    date_ini = b"[DATA]\r\nK0=Cbefore\r\n"

    @classmethod
    def prepare(cls, harumo):
        os.chmod(harumo.slot_file, 0o444)  # read-only to Windows

    def ask(self):
        """Closes the window after a change, and returns once the question has its buttons."""
        self.harumo.desk.close_window(self.harumo.window)
        self.desk.wait_window(name=DIALOG_TITLE)
        return wh.dt.wait_until(lambda: [caption for caption, _ in self.harumo.dialog_buttons()]
                                or None, "the question's buttons")

    def change_a_slot(self):
        self.harumo.click("ComC", 0)
        wh.dt.wait_until(lambda: self.harumo.row_colours(0) == [wh.RED] * 3, "row 0 red")

    def wait_question_gone(self):
        wh.dt.wait_until(lambda: not self.desk.find_windows(name=DIALOG_TITLE),
                         "the question to go")


class KeepRunningThenTryAgain(SaveChoices):
    def test_1_four_ways_on_and_keep_running_keeps_the_window_working(self):
        self.change_a_slot()
        self.assertEqual(self.ask(), [TRY_AGAIN, ELSEWHERE, QUIT, KEEP_RUNNING])
        # Centred on a window at the screen's corner, yet whole on the screen.
        left, top, _, _ = self.desk.geometry(self.desk.wait_window(name=DIALOG_TITLE))
        self.assertTrue(left >= 0 and top >= 0, f"the question at {left, top}")
        self.harumo.press_button(KEEP_RUNNING)
        self.wait_question_gone()
        self.assertIsNone(self.harumo.process.poll())
        self.assertTrue(self.desk.viewable(self.harumo.window))
        self.harumo.click("ComC", 1)
        wh.dt.wait_until(lambda: self.harumo.row_colours(1) == [wh.RED] * 3, "row 1 still works")

    def test_2_try_again_saves_once_the_file_can_be_written(self):
        self.ask()
        os.chmod(self.harumo.slot_file, 0o644)
        self.harumo.press_button(TRY_AGAIN)
        wh.dt.wait_until(lambda: self.harumo.process.poll() is not None, "the program to end")
        self.assertEqual(self.harumo.process.returncode, 0)
        saved = self.harumo.read_slot_file()
        self.assertIn(b"K0=R", saved)
        self.assertIn(b"K1=R", saved)


class ElsewhereThenQuit(SaveChoices):
    def test_another_file_asked_for_then_quit_without_saving_leaves_the_file(self):
        self.change_a_slot()
        before = self.harumo.read_slot_file()
        self.ask()
        self.harumo.press_button(ELSEWHERE)
        save_dialog = self.desk.wait_window(name=SAVE_DIALOG_TITLE)
        self.harumo.press_in(save_dialog, "Escape")
        self.assertEqual(self.ask_again(), [TRY_AGAIN, ELSEWHERE, QUIT, KEEP_RUNNING])
        self.harumo.press_button(QUIT)
        wh.dt.wait_until(lambda: self.harumo.process.poll() is not None, "the program to end")
        self.assertEqual(self.harumo.process.returncode, 0)
        self.assertEqual(self.harumo.read_slot_file(), before)

    def ask_again(self):
        """The question that comes back after the save dialog was cancelled."""
        self.desk.wait_window(name=DIALOG_TITLE)
        return wh.dt.wait_until(lambda: [caption for caption, _ in self.harumo.dialog_buttons()]
                                or None, "the question's buttons")


if __name__ == "__main__":
    wh.main()
