"""The tray of harumo.exe under Wine with trayer as the X tray host: the thin button hides the
window into a docked icon, the pointer passing over the icon brings it back, and the end of the
session while the window is hidden removes the icon and saves the slots."""

import subprocess
import unittest

import wine_harumo as wh


class TrayTest(wh.HarumoCase):

    def hide(self):
        self.harumo.click("Command2")
        wh.dt.wait_until(lambda: not self.desk.viewable(self.harumo.window), "the window to hide")
        return wh.dt.wait_until(self.harumo.tray_icon_centre, "one icon in the tray")

    def test_1_thin_button_hides_and_the_pointer_over_the_icon_restores(self):
        self.harumo.click("ComC", 3)
        wh.dt.wait_until(lambda: self.harumo.row_colours(3) == [wh.RED] * 3, "row 3 locked")
        icon = self.hide()
        self.desk.pointer_rest(*icon)
        wh.dt.wait_until(lambda: self.desk.viewable(self.harumo.window), "the window to return")
        wh.dt.wait_until(lambda: not self.desk.tray_icons(), "the icon to go")
        self.assertEqual(self.harumo.row_colours(3), [wh.RED] * 3)
        self.assertEqual(self.harumo.title(), "タスクトレイへ移動")
        self.assertIn("_NET_WM_STATE_ABOVE", self.desk.wm_state(self.harumo.window))

    def test_2_hiding_again_works_the_same(self):
        icon = self.hide()
        self.desk.pointer_rest(*icon)
        wh.dt.wait_until(lambda: self.desk.viewable(self.harumo.window), "the window to return")
        wh.dt.wait_until(lambda: not self.desk.tray_icons(), "the icon to go")

    def test_3_a_tray_that_starts_again_gets_the_icon_back(self):
        self.hide()
        self.desk.move(5, 5)  # away from the icon, which would bring the window back
        peer = self.harumo.start_in_prefix([wh._options.peer, "restart-tray"], "tray_peer")
        wh.dt.wait_until(lambda: peer.poll() is not None, "the tray to forget the icon")
        self.assertEqual(peer.returncode, 0)
        icon = wh.dt.wait_until(self.harumo.tray_icon_centre, "the icon to come back")
        self.assertFalse(self.desk.viewable(self.harumo.window))
        self.desk.pointer_rest(*icon)
        wh.dt.wait_until(lambda: self.desk.viewable(self.harumo.window), "the window to return")

    def test_9_session_end_while_hidden_removes_the_icon_and_saves(self):
        self.hide()
        self.desk.move(5, 5)  # away from the icon, which would bring the window back
        subprocess.run(["wineboot", "--end-session"], env={**self.desk.env, **self.harumo.env},
                       check=True, timeout=60)
        wh.dt.wait_until(lambda: self.harumo.process.poll() is not None, "the program to end")
        wh.dt.wait_until(lambda: not self.desk.tray_icons(), "the icon to go")
        lines = self.harumo.read_slot_file().split(b"\r\n")
        self.assertEqual(lines[1:5], [b"K0=C", b"K1=C", b"K2=C", b"K3=R"])


if __name__ == "__main__":
    wh.main()
