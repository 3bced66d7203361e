"""The tray of harumo.exe under Wine with trayer as the X tray host: the thin button hides the
window into a docked icon, the pointer passing over the icon brings it back, a tray that starts
again gets the icon back, a tray that refuses the icon never leaves the window out of reach, a
minimise from another program goes into the tray, and the end of the session while the window is
hidden removes the icon and saves the slots and the window's place."""

import subprocess
import unittest

import wine_harumo as wh


class TrayTest(wh.HarumoCase):
    # A place of its own, which no default placement gives.
    date_ini = b"[DATA]\r\n[WINDOW]\r\nLeft=137\r\nTop=91\r\n"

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
        # A window shown again is painted a moment after it is mapped.
        wh.dt.wait_until(lambda: self.harumo.row_colours(3) == [wh.RED] * 3, "row 3 painted red")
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

    def refusing_tray(self, *how):
        """Another program takes the tray's place for a while and refuses every icon."""
        peer = self.harumo.start_in_prefix([wh._options.peer, "refuse-tray", "60000", *how],
                                           "tray_peer")
        wh.dt.wait_until(lambda: "refusing" in self.desk.output(peer, "out"),
                         "the tray to refuse icons")
        return peer

    def refused(self, peer):
        return self.desk.output(peer, "out").count("refused")

    @staticmethod
    def end(peer):
        peer.kill()
        peer.wait()

    def restore(self):
        self.desk.pointer_rest(*wh.dt.wait_until(self.harumo.tray_icon_centre, "the icon"))
        wh.dt.wait_until(lambda: self.desk.viewable(self.harumo.window), "the window to return")
        wh.dt.wait_until(lambda: not self.desk.tray_icons(), "the icon to go")
        self.desk.move(5, 5)

    def test_4_an_icon_the_tray_refuses_leaves_the_window_shown(self):
        peer = self.refusing_tray()
        try:
            self.harumo.click("Command2")
            wh.dt.wait_until(lambda: self.refused(peer) >= 1, "the request to be refused")
            self.harumo.hover("ComC", 5)
            self.harumo.wait_title("色を変える (ロックor非ロック)")
            self.assertTrue(self.desk.viewable(self.harumo.window))
            self.assertEqual(self.desk.tray_icons(), [])
        finally:
            self.end(peer)
        self.hide()  # the tray takes icons again
        self.restore()

    def test_5_a_tray_that_starts_again_and_refuses_the_icon_brings_the_window_back(self):
        self.hide()
        self.desk.move(5, 5)  # away from the icon, which would bring the window back
        peer = self.refusing_tray("restart")
        try:
            wh.dt.wait_until(lambda: self.desk.viewable(self.harumo.window),
                             "the window to return")
            self.assertGreaterEqual(self.refused(peer), 1)
        finally:
            self.end(peer)
        self.assertEqual(self.desk.tray_icons(), [])

    def test_6_a_minimise_from_another_program_goes_into_the_tray(self):
        before = self.desk.geometry(self.harumo.window)
        minimised = self.harumo.start_in_prefix([wh._options.peer, "minimize"], "tray_peer")
        wh.dt.wait_until(lambda: minimised.poll() is not None, "the window to be minimised")
        self.assertEqual(minimised.returncode, 0)
        wh.dt.wait_until(lambda: not self.desk.viewable(self.harumo.window), "the window to hide")
        self.restore()
        # Back as it was, not as a minimised stub.
        self.assertEqual(self.desk.geometry(self.harumo.window), before)
        self.harumo.hover("Command2")
        self.harumo.wait_title("タスクトレイへ移動")

    def test_7_an_icon_the_tray_took_without_saying_so_serves_all_the_same(self):
        """A busy tray can take an icon and answer too late: the add then fails because the icon
        is already there, and that icon is the one to use."""
        added = self.harumo.start_in_prefix([wh._options.peer, "add-icon"], "tray_peer")
        wh.dt.wait_until(lambda: added.poll() is not None, "the icon to be put up")
        self.assertEqual(added.returncode, 0)
        self.hide()
        self.restore()

    def test_9_session_end_while_hidden_removes_the_icon_and_saves_the_place_it_had(self):
        """Hidden by another program's minimise, which leaves the window at the system's
        -32000, -32000 while it is minimised: the place kept is the one the window comes back to."""
        self.assertEqual(self.desk.geometry(self.harumo.window)[:2], (137, 91))
        minimised = self.harumo.start_in_prefix([wh._options.peer, "minimize"], "tray_peer")
        wh.dt.wait_until(lambda: minimised.poll() is not None, "the window to be minimised")
        wh.dt.wait_until(lambda: not self.desk.viewable(self.harumo.window), "the window to hide")
        self.desk.move(5, 5)  # away from the icon, which would bring the window back
        subprocess.run(["wineboot", "--end-session"], env={**self.desk.env, **self.harumo.env},
                       check=True, timeout=60)
        wh.dt.wait_until(lambda: self.harumo.process.poll() is not None, "the program to end")
        wh.dt.wait_until(lambda: not self.desk.tray_icons(), "the icon to go")
        lines = self.harumo.read_slot_file().split(b"\r\n")
        self.assertEqual(lines[1:5], [b"K0=C", b"K1=C", b"K2=C", b"K3=R"])
        self.assertIn(b"[WINDOW]", lines)
        window = lines[lines.index(b"[WINDOW]") + 1:][:2]
        self.assertEqual(window, [b"Left=137", b"Top=91"])


class TrayMenuTest(wh.HarumoCase):
    """A right click on the icon opens its menu and leaves the window in the tray: Show brings
    the window back, Quit saves and ends the program as the close box does."""

    def choose(self, menu, item):
        """Clicks the menu's first or second item: the menu takes no keys from the X server
        here, where no window manager gives it the keyboard."""
        x, y, width, height = self.desk.geometry(menu)
        self.harumo.click_at((x + width // 2, y + height * (1 + 2 * item) // 4))

    def open_menu(self):
        self.harumo.click("Command2")
        wh.dt.wait_until(lambda: not self.desk.viewable(self.harumo.window), "the window to hide")
        icon = wh.dt.wait_until(self.harumo.tray_icon_centre, "one icon in the tray")
        before = set(self.desk.x.children(self.desk.x.root))
        self.desk.click_on_arrival(*icon, button=3)
        menu = wh.dt.wait_until(
            lambda: [w for w in self.desk.x.children(self.desk.x.root)
                     if w not in before and self.desk.viewable(w)], "the icon's menu")[0]
        self.assertFalse(self.desk.viewable(self.harumo.window))
        self.assertTrue(self.desk.tray_icons())
        return menu

    def test_1_show_brings_the_window_back(self):
        self.harumo.click("ComC", 4)
        wh.dt.wait_until(lambda: self.harumo.row_colours(4) == [wh.RED] * 3, "row 4 locked")
        menu = self.open_menu()
        self.choose(menu, 0)
        wh.dt.wait_until(lambda: self.desk.viewable(self.harumo.window), "the window to return")
        wh.dt.wait_until(lambda: not self.desk.tray_icons(), "the icon to go")
        wh.dt.wait_until(lambda: not self.desk.viewable(menu), "the menu to close")
        self.desk.move(5, 5)

    def test_2_quit_saves_and_ends(self):
        self.choose(self.open_menu(), 1)
        wh.dt.wait_until(lambda: self.harumo.process.poll() is not None, "the program to end")
        self.assertEqual(self.harumo.process.returncode, 0)
        wh.dt.wait_until(lambda: not self.desk.tray_icons(), "the icon to go")
        self.assertIn(b"K4=R", self.harumo.read_slot_file().split(b"\r\n"))


if __name__ == "__main__":
    wh.main()
