"""harumo.exe under Wine: a save after a change that another program's hold on date.ini made
fail is tried again by itself, so the change reaches the file once the other program lets go,
without another change and without the close."""

import unittest

import wine_harumo as wh


class HeldDuringSaveTest(wh.HarumoCase):
    date_ini = b"[DATA]\r\nK0=Ckept\r\n"

    def test_the_save_is_tried_again_once_the_file_is_free(self):
        holder = self.harumo.hold_slot_file(5000)
        self.harumo.click("ComC", 1)
        wh.dt.wait_until(lambda: "released" in self.desk.output(holder, "out"),
                         "the other program to let go", timeout=30)
        self.assertNotIn(b"K1=R", self.harumo.read_slot_file(), "saved while held")
        wh.dt.wait_until(lambda: b"K1=R" in self.harumo.read_slot_file(),
                         "the save tried again", timeout=20)
        self.assertIn(b"K0=Ckept", self.harumo.read_slot_file())


if __name__ == "__main__":
    wh.main()
