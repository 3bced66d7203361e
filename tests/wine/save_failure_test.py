"""harumo.exe under Wine with a "date.ini" that cannot be read, here because it is a folder: the
program says so at start, before its window, and Retry asks again; Cancel goes on with empty
slots. A second start while it asks hands over to it, which brings the question to the front.
The close then cannot replace the file: Yes offers another file through the standard save
dialog, Cancel keeps the program running with the window shown, and a file picked there gets the
slots while the unreadable one stays as it was."""

import os
import subprocess
import unittest

import wine_harumo as wh

QUESTION_TITLE = "ハルモ"
DIALOG_TITLE = f"^{QUESTION_TITLE}$"
SAVE_DIALOG_TITLE = "保存先|Save the slots"


class SaveFailureTest(wh.HarumoCase):
    start_questions = 0
    questions_beside_a_start = 0  # while a second start handed over
    question_places = []  # each question's place on the screen, before the window showed

    @classmethod
    def prepare(cls, harumo):
        os.mkdir(harumo.slot_file)

    @classmethod
    def at_start(cls, harumo):
        desk = harumo.desk
        first = desk.wait_window(name=DIALOG_TITLE, timeout=wh.STARTUP_TIMEOUT)
        cls.question_places.append(desk.geometry(first))
        # Another program's window over the question, as when the user went on working
        # meanwhile.
        left, top, _, _ = desk.geometry(first)
        peer = harumo.put_other_program_in_front(left, top)
        try:
            cls.start_during_question(harumo)
            wh.dt.wait_until(lambda: harumo.foreground(peer) == QUESTION_TITLE,
                             "the question in front again")
        finally:
            peer.kill()
            peer.wait()
        harumo.press_in(first, "r")
        wh.dt.wait_until(lambda: first not in desk.find_windows(name=DIALOG_TITLE),
                         "the first question to go")
        second = desk.wait_window(name=DIALOG_TITLE)
        cls.question_places.append(desk.geometry(second))
        harumo.press_in(second, "Escape")
        cls.start_questions = 2

    @classmethod
    def start_during_question(cls, harumo):
        desk = harumo.desk
        again = harumo.start_in_prefix([harumo.exe], "again-while-asked")
        try:
            code = again.wait(timeout=wh.STARTUP_TIMEOUT / 2)
        except subprocess.TimeoutExpired:  # stuck on a notice of its own
            again.kill()
            code = None
        # The program that asks is the one running on the file: a start meanwhile hands over at
        # once, instead of waiting for a window and then calling it one that does not answer.
        if code != 0:
            raise AssertionError(f"a start during the question ended with {code}")
        cls.questions_beside_a_start = len(desk.find_windows(name=DIALOG_TITLE))

    def ask(self):
        self.harumo.desk.close_window(self.harumo.window)
        return self.desk.wait_window(name=DIALOG_TITLE)

    def test_1_the_window_shows_empty_slots_after_the_start_question(self):
        self.assertEqual(self.start_questions, 2)
        self.assertEqual(self.questions_beside_a_start, 1)
        self.assertEqual(self.harumo.row_colours(0), [wh.GREY] * 3)

    def test_1_the_start_question_stood_beside_where_the_window_appeared(self):
        # Wine leaves a message box's frame to a window manager, so the desktop shows only its
        # inside: that begins a border's width right of the window and a title bar lower.
        left, top, width, _ = self.desk.geometry(self.harumo.window)
        self.assertEqual(len(self.question_places), 2)
        for place in self.question_places:
            beside = (place[0] - (left + width), place[1] - top)
            self.assertTrue(0 <= beside[0] <= 8 and 0 <= beside[1] <= 40,
                            f"the question's inside at {place}, the window at {left, top, width}")

    def test_2_a_cancelled_save_dialog_asks_again_and_cancel_keeps_running(self):
        self.harumo.press_in(self.ask(), "y")
        save_dialog = self.desk.wait_window(name=SAVE_DIALOG_TITLE)
        self.harumo.press_in(save_dialog, "Escape")
        question = self.desk.wait_window(name=DIALOG_TITLE)
        self.harumo.press_in(question, "Escape")
        wh.dt.wait_until(lambda: not self.desk.find_windows(name=DIALOG_TITLE),
                         "the question to go")
        self.assertIsNone(self.harumo.process.poll())
        self.assertTrue(self.desk.viewable(self.harumo.window))
        self.harumo.click("ComC", 0)
        wh.dt.wait_until(lambda: self.harumo.row_colours(0) == [wh.RED] * 3, "row 0 still works")

    def test_3_the_slots_go_to_the_file_picked_and_the_program_ends(self):
        elsewhere = os.path.join(self.harumo.folder, "elsewhere.ini")
        self.harumo.press_in(self.ask(), "y")
        save_dialog = self.desk.wait_window(name=SAVE_DIALOG_TITLE)
        self.harumo.press_in(save_dialog, "ctrl+a")
        self.desk.type("Z:" + elsewhere.replace("/", "\\"))
        self.desk.key("Return")
        wh.dt.wait_until(lambda: self.harumo.process.poll() is not None, "the program to end")
        self.assertEqual(self.harumo.process.returncode, 0)
        self.assertTrue(os.path.isdir(self.harumo.slot_file))
        with open(elsewhere, "rb") as file:
            self.assertIn(b"K0=R", file.read())


if __name__ == "__main__":
    wh.main()
