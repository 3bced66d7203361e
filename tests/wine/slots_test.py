"""Changing slots by hand in harumo.exe under Wine: F2 and the editor, Delete and Ctrl+Z, the row
menu, and a drop from another Windows program (tests/wine/drag_peer.exe, which calls
DoDragDrop)."""

import os

import wine_harumo as wh

SLOT_FILE = "[DATA]\r\nK0=Cone\r\nK1=Ctwo\r\nK2=Rlocked\r\n".encode("cp932")


class SlotsTest(wh.HarumoCase):
    date_ini = SLOT_FILE

    def slot(self, n):
        for line in self.harumo.read_slot_file().decode("cp932").splitlines():
            if line.startswith(f"K{n}="):
                return line.split("=", 1)[1]
        return None

    def wait_slot(self, n, value):
        wh.dt.wait_until(lambda: self.slot(n) == value,
                         f"K{n}={value!r} in date.ini, now {self.slot(n)!r}", timeout=20)

    def test_1_f2_opens_the_editor_and_ctrl_return_puts_the_text_in(self):
        left, top = self.harumo.client_origin()
        self.harumo.click_at((left + 60, top - 8))  # the title: harumo takes the keyboard
        editor_title = "^Edit slot 1$|^スロット 1 を編集$"
        wh.dt.wait_until(lambda: self.desk.find_windows(name=wh.START_TITLE) != [], "harumo")
        self.desk.key("F2")
        editor = self.desk.wait_window(name=editor_title, timeout=wh.STARTUP_TIMEOUT)
        self.desk.key("ctrl+End", "Return", "x", "ctrl+Return")
        wh.dt.wait_until(lambda: not self.desk.find_windows(name=editor_title), "the editor gone")
        self.assertTrue(editor)
        # The slot had no line break: the edit takes Windows' own, CR LF.
        self.wait_slot(0, "Cone@[CRLF]x")

    def test_2_delete_empties_and_ctrl_z_brings_back(self):
        self.desk.key("Down", "Delete")
        self.wait_slot(1, "C")
        self.desk.key("ctrl+z")
        self.wait_slot(1, "Ctwo")

    def test_3_the_row_menu_sets_a_lock(self):
        self.harumo.click("Command1", 1, button=3)

        # "l", Lock: red, once the menu is up to take it; before, the key does nothing.
        def locked():
            self.desk.key("l")
            return self.slot(1) == "Rtwo"
        wh.dt.wait_until(locked, "slot 2 locked red from its menu", timeout=20, step=0.5)

    def test_4_a_drop_from_another_program(self):
        peer_exe = os.path.join(os.path.dirname(wh._options.peer), "drag_peer.exe")
        peer = self.harumo.start_in_prefix([peer_exe, "600", "300", "dropped"], "drag_peer")
        try:
            window = self.desk.wait_window(name="^drag peer$", timeout=wh.STARTUP_TIMEOUT)
            left, top, width, height = self.desk.geometry(window)
            for target, expected in ((("Command1", 0), "Cdropped"),
                                     (("Command1", 2), "Rlocked")):
                self.drag((left + width // 2, top + height // 2),
                          self.harumo.button_centre(*target))
                lines = lambda: self.desk.output(peer, "out").count("\n")  # noqa: E731
                done = 2 if target[1] == 0 else 3
                wh.dt.wait_until(lambda: lines() >= done, "the drag to end", timeout=20)
                self.wait_slot(target[1], expected)
            out = self.desk.output(peer, "out").split()
            self.assertEqual(out[1:], ["copied", "refused"])
        finally:
            peer.kill()
            peer.wait()

    def drag(self, start, end, steps=12):
        self.desk.pointer_rest(*start, steps=1)
        self.desk._xdotool("mousedown", 1)
        for step in range(1, steps + 1):
            self.desk.pointer_rest(start[0] + (end[0] - start[0]) * step // steps,
                                   start[1] + (end[1] - start[1]) * step // steps, steps=1)
        self.desk.pointer_rest(*end, steps=3)
        self.desk._xdotool("mouseup", 1)


if __name__ == "__main__":
    wh.main()
