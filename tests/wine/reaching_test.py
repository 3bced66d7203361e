"""Reaching every slot in harumo.exe under Wine: clicks on the buttons leave another program in
the foreground, the scratch box and the title bar bring harumo there, and from then on the
keyboard alone walks the rows, presses buttons, types a tab with Ctrl+Tab and hides the window
with Escape."""

import os
import re
import subprocess
import unittest

import wine_harumo as wh

SLOT_FILE = "[DATA]\r\nK0=Cfirst\r\nK2=Cthird\r\nK5=Rlocked\r\n".encode("cp932")


class ReachingTest(wh.HarumoCase):
    date_ini = SLOT_FILE

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.peer = cls.harumo.put_other_program_in_front(400, 300)

    def foreground(self):
        return self.harumo.foreground(self.peer)

    def clipboard(self):
        return self.harumo.windows_clipboard()["text"]

    def press(self, *keys, clipboard):
        self.desk.key(*keys)
        wh.dt.wait_until(lambda: self.clipboard() == clipboard, f"{keys}: {clipboard!r}")

    def test_1_button_clicks_leave_the_other_program_in_front(self):
        self.desk.clipboard_put(b"from the other program")
        self.harumo.click("ComP", 1)
        self.harumo.click("ComC", 3)
        wh.dt.wait_until(lambda: self.harumo.row_colours(3) == [wh.RED] * 3, "row 3 locked")
        self.harumo.click("Command1", 0)
        wh.dt.wait_until(lambda: self.clipboard() == b"first", "the copy")
        self.assertEqual(self.foreground(), wh.FOCUS_PEER_TITLE)

    def test_2_title_bar_brings_the_window_in_front_with_row_one_focused(self):
        left, top = self.harumo.client_origin()
        self.harumo.click_at((left + 60, top - 8))  # the title, clear of its close box
        wh.dt.wait_until(lambda: self.foreground() not in (None, wh.FOCUS_PEER_TITLE),
                         "harumo in front")
        self.desk.clipboard_put(b"other")
        self.press("space", clipboard=b"first")

    def test_3_keys_walk_the_rows_and_press_the_buttons(self):
        self.press("Down", "Down", "Return", clipboard=b"third")
        self.desk.clipboard_put(b"new text")
        self.desk.key("Right", "space")  # slot 2's P
        # The paste reads the clipboard a moment after the key, and another text put there first
        # would be the one pasted; the save that follows a change shows the paste is done.
        wh.dt.wait_until(lambda: "K2=Cnew text" in self.harumo.read_slot_file().decode("cp932"),
                         "slot 2's paste saved", timeout=10)
        self.desk.clipboard_put(b"other")
        self.press("Left", "space", clipboard=b"new text")
        # Slot 5 is locked: its P is passed over, so Right stays on its copy button.
        self.press("Down", "Down", "Down", "Right", "space", clipboard=b"locked")
        self.desk.key("Tab", "space")  # slot 6's lock button
        wh.dt.wait_until(lambda: self.harumo.row_colours(6) == [wh.RED] * 3, "row 6 locked")

    def test_4_scratch_box_tab_moves_on_and_ctrl_tab_types_a_tab(self):
        self.harumo.click_at(self.harumo.on_screen(wh.layout.centre(self.harumo.place_of("Text2"))))
        self.desk.key("a", "ctrl+Tab", "b", "ctrl+a", "ctrl+c")
        wh.dt.wait_until(lambda: self.clipboard() == b"a\tb", "the scratch box's tab")
        self.press("Tab", "Tab", "Tab", "Return", clipboard=b"first")  # thin, lock 0, copy 0

    def test_5_escape_hides_into_the_tray(self):
        self.desk.key("Escape")
        wh.dt.wait_until(lambda: not self.desk.viewable(self.harumo.window), "the window hidden")
        icon = wh.dt.wait_until(self.harumo.tray_icon_centre, "the tray icon")
        self.desk.pointer_rest(*icon)
        wh.dt.wait_until(lambda: self.desk.viewable(self.harumo.window), "the window back")

    def test_9_keys_changed_the_slots(self):
        self.assertEqual(self.harumo.close_and_wait(), 0)
        lines = self.harumo.read_slot_file().decode("cp932").split("\r\n")
        for line in ("K2=Cnew text", "K3=R", "K6=R", "K5=Rlocked", "K0=Cfirst"):
            self.assertIn(line, lines)



def kept_position(slot_file):
    with open(slot_file, "rb") as file:
        text = file.read().decode("cp932")
    section = text.split("[WINDOW]", 1)[1] if "[WINDOW]" in text else ""
    found = dict(re.findall(r"^(Left|Top)=(-?\d+)\r?$", section, re.M))
    return (int(found["Left"]), int(found["Top"])) if len(found) == 2 else None


class PositionTest(wh.HarumoCase):
    """The window opens where it was, a drag of its title bar is saved soon after, and the close
    keeps the place; the slots stay as they were."""
    date_ini = "[DATA]\r\nK0=Ckept\r\n[WINDOW]\r\nLeft=250\r\nTop=150\r\n".encode("cp932")

    def origin(self):
        x, y, _, _ = self.desk.geometry(self.harumo.window)
        return x, y

    def test_1_opens_where_it_was(self):
        self.assertEqual(self.origin(), (250, 150))

    def test_2_a_drag_of_the_title_bar_is_saved_soon(self):
        left, top = self.harumo.client_origin()
        start = (left + 60, top - 8)
        self.harumo.desk.pointer_rest(*start, steps=1)
        env = self.desk.env
        subprocess.run(["xdotool", "mousedown", "1"], env=env, check=True)
        for step in range(1, 11):
            self.desk.move(start[0] + 10 * step, start[1] + 5 * step)
        subprocess.run(["xdotool", "mouseup", "1"], env=env, check=True)
        wh.dt.wait_until(lambda: self.origin() == (350, 200), "the window dragged")
        wh.dt.wait_until(lambda: os.path.exists(self.harumo.slot_file) and
                         kept_position(self.harumo.slot_file) == (350, 200),
                         "the new place saved", timeout=10)

    def test_9_close_keeps_the_place_and_the_slots(self):
        self.assertEqual(self.harumo.close_and_wait(), 0)
        self.assertEqual(kept_position(self.harumo.slot_file), (350, 200))
        self.assertIn(b"K0=Ckept\r\n", self.harumo.read_slot_file())


if __name__ == "__main__":
    wh.main()
