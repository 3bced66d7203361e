"""harumo.exe under Wine saves soon after every change: a change outlives a kill a few seconds
later; a save that cannot write says so beside the window, which keeps answering; a slot file
that another program holds open at start is said at start, and read once it is free."""

import os
import subprocess
import time
import unittest

import wine_harumo as wh

CAPTION = "^ハルモ$"
SAVE_DELAY = 2.0


def overlap(one, other):
    left, top, width, height = one
    other_left, other_top, other_width, other_height = other
    return (left < other_left + other_width and other_left < left + width and
            top < other_top + other_height and other_top < top + height)


class KillTest(wh.HarumoCase):
    date_ini = b"[DATA]\r\nK0=Cfirst\r\n"

    def test_a_change_is_saved_without_the_close_and_outlives_a_kill(self):
        self.harumo.click("ComC", 3)
        wh.dt.wait_until(lambda: self.harumo.row_colours(3) == [wh.RED] * 3, "row 3 red")
        changed = time.monotonic()
        wh.dt.wait_until(lambda: b"K3=R" in self.harumo.read_slot_file(), "the save after it",
                         timeout=SAVE_DELAY + 8)
        self.assertGreater(time.monotonic() - changed, SAVE_DELAY - 0.5, "saved at once")
        self.harumo.run_in_prefix(["taskkill", "/F", "/IM", "harumo.exe"])
        wh.dt.wait_until(lambda: self.harumo.process.poll() is not None, "the program to end",
                         timeout=30)
        saved = self.harumo.read_slot_file()
        self.assertIn(b"K3=R", saved)
        self.assertIn(b"K0=Cfirst", saved)


class BackgroundFailureTest(wh.HarumoCase):
    date_ini = b"[DATA]\r\nK0=C\r\n"

    def test_a_failed_save_is_said_beside_a_window_that_keeps_answering(self):
        os.chmod(self.harumo.slot_file, 0o444)  # read-only to Windows
        self.harumo.click("ComC", 0)
        note = self.desk.wait_window(name=CAPTION, timeout=SAVE_DELAY + 15)
        self.assertIsNone(self.harumo.process.poll())
        wh.dt.wait_until(lambda: not overlap(self.desk.geometry(note),
                                             self.desk.geometry(self.harumo.window)),
                         "the note beside the window, not over its rows")
        self.harumo.click("ComC", 1)
        wh.dt.wait_until(lambda: self.harumo.row_colours(1) == [wh.RED] * 3,
                         "row 1 red while the note is open", timeout=3)
        self.assertEqual(self.desk.find_windows(name=CAPTION), [note], "said twice")
        self.desk.close_window(note)
        wh.dt.wait_until(lambda: not self.desk.find_windows(name=CAPTION), "the note to go")
        os.chmod(self.harumo.slot_file, 0o644)
        self.assertEqual(self.harumo.close_and_wait(), 0)
        saved = self.harumo.read_slot_file()
        self.assertIn(b"K0=R", saved)
        self.assertIn(b"K1=R", saved)


class HeldAtStartTest(wh.HarumoCase):
    """Another program holds date.ini open, without sharing, for longer than the program's
    patience at start: the question names the file; once the file is free, Retry reads it."""

    date_ini = b"[DATA]\r\nK2=Gheld\r\n"
    holder = None

    @classmethod
    def prepare(cls, harumo):
        cls.holder = harumo.hold_slot_file(15000)

    @classmethod
    def at_start(cls, harumo):
        question = harumo.desk.wait_window(name=CAPTION, timeout=wh.STARTUP_TIMEOUT)
        cls.asked_while_held = "released" not in harumo.desk.output(cls.holder, "out")
        wh.dt.wait_until(lambda: "released" in harumo.desk.output(cls.holder, "out"),
                         "the other program to let go", timeout=30)
        harumo.press_in(question, "r")

    def test_the_file_is_read_once_it_is_free(self):
        self.assertTrue(self.asked_while_held)
        self.assertEqual(self.harumo.row_colours(2), [wh.GREEN] * 3)
        self.assertEqual(self.harumo.close_and_wait(), 0)
        self.assertIn(b"K2=Gheld", self.harumo.read_slot_file())


if __name__ == "__main__":
    wh.main()
