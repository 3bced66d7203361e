"""harumo.exe under Wine against a clipboard owner that stops answering, once asked to render its
text or once the clipboard is emptied under it: the window keeps answering, the paste gives up
after five seconds with a beep, the copy ends by then, and the slot keeps its text."""

import time
import unittest

import wine_harumo as wh

PASTE_HINT = "データを貼り付ける"
LOCK_HINT = "色を変える (ロックor非ロック)"
HANG_MS = 9000


class HungOwnerTest(wh.HarumoCase):
    def test_a_hung_owner_costs_neither_the_slot_nor_the_window(self):
        self.desk.clipboard_put("keep me".encode())
        self.harumo.click("ComP", 3)
        peer = self.harumo.start_in_prefix([wh._options.peer, "render-late", str(HANG_MS)],
                                           "clipboard_peer")
        wh.dt.wait_until(lambda: "owned" in self.desk.output(peer, "out"), "the peer to own it")
        self.desk.watch_bells()
        began = time.monotonic()
        self.harumo.click("ComP", 3)
        # The window answers while it waits: the hint under the pointer shows in its title.
        self.harumo.hover("ComC", 9)
        self.harumo.wait_title(LOCK_HINT)
        self.assertLess(time.monotonic() - began, 4.0)
        self.harumo.hover("ComP", 9)
        self.harumo.wait_title(PASTE_HINT)
        wh.dt.wait_until(lambda: self.desk.bells() == 1, "the bell of a paste given up",
                         timeout=10)
        self.assertTrue(4.5 < time.monotonic() - began < 7.0, time.monotonic() - began)
        # Once the peer answers at last, the clipboard is free again and the slot is as it was.
        wh.dt.wait_until(lambda: time.monotonic() - began > HANG_MS / 1000 + 0.5,
                         "the peer to answer", timeout=15)
        self.desk.clipboard_put("something else".encode())
        owner = self.desk.clipboard_owner()
        self.harumo.click("Command1", 3)
        wh.dt.wait_until(lambda: self.desk.clipboard_owner() != owner, "harumo to take it")
        self.assertEqual(self.desk.clipboard_get().decode(), "keep me")
        self.assertEqual(self.desk.bells(), 1)
        peer.kill()

    def test_b_a_hung_owner_delays_a_copy_without_freezing_the_window(self):
        self.desk.clipboard_put("copy me".encode())
        self.harumo.click("ComP", 5)
        peer = self.harumo.start_in_prefix([wh._options.peer, "empty-late", str(HANG_MS)],
                                           "emptying_peer")
        wh.dt.wait_until(lambda: "owned" in self.desk.output(peer, "out"), "the peer to own it")
        self.desk.bells()  # drained, so that the count starts here
        self.desk.watch_bells()
        began = time.monotonic()
        self.harumo.click("Command1", 5)
        self.harumo.hover("ComC", 9)
        self.harumo.wait_title(LOCK_HINT)
        self.assertLess(time.monotonic() - began, 2.5)
        self.harumo.hover("ComP", 9)
        self.harumo.wait_title(PASTE_HINT)
        # Wine itself stops waiting on the peer after five seconds, just when the copy's own
        # limit runs out: which of the two comes first is the scheduler's, so the copy may end
        # with the bell of one given up or without, once done. clipboard_win32_test gives up on
        # a shorter limit, where nothing races it.
        wh.dt.wait_until(lambda: self.desk.bells() == 1 or
                         self.desk.clipboard_get() == "copy me".encode(),
                         "the copy to end", timeout=10)
        self.assertLess(time.monotonic() - began, 7.0)
        bells = self.desk.bells()
        # A copy that was given up still lands once the owner answers at last: it held the
        # clipboard open all along, so nothing newer can be there.
        wh.dt.wait_until(lambda: "answered" in self.desk.output(peer, "out"),
                         "the peer to answer", timeout=15)
        wh.dt.wait_until(lambda: self.desk.clipboard_get() == "copy me".encode(),
                         "the late copy to land")
        # With a sane clipboard again, a copy puts the text there in both forms.
        self.desk.clipboard_put("something else".encode())
        owner = self.desk.clipboard_owner()
        self.harumo.click("Command1", 5)
        wh.dt.wait_until(lambda: self.desk.clipboard_owner() != owner, "harumo to take it")
        self.assertEqual(self.desk.clipboard_get().decode(), "copy me")
        self.assertEqual(self.harumo.windows_clipboard(), {"text": b"copy me", "unicode": "copy me"})
        self.assertEqual(self.desk.bells(), bells)
        peer.kill()


if __name__ == "__main__":
    wh.main()
