"""harumo.exe under Wine: what a close does to work still under way."""

import unittest

import wine_harumo as wh


def paste_from_a_slow_owner(harumo, row):
    """Presses P with an owner that renders its text two seconds after it is asked; returns the
    owner once it is asked."""
    peer = harumo.start_in_prefix([wh._options.peer, "render-late", "2000"], "clipboard_peer")
    wh.dt.wait_until(lambda: "owned" in harumo.desk.output(peer, "out"), "the peer to own it")
    harumo.click("ComP", row)
    wh.dt.wait_until(lambda: "asked" in harumo.desk.output(peer, "out"), "the paste to ask")
    return peer


class CloseDuringPasteTest(wh.HarumoCase):
    def test_a_close_while_p_waits_for_a_slow_owner_saves_the_paste(self):
        peer = paste_from_a_slow_owner(self.harumo, 4)
        self.assertEqual(self.harumo.close_and_wait(), 0)
        self.assertIn(b"K4=Clate text\r\n", self.harumo.read_slot_file())
        peer.kill()


class SessionEndDuringPasteTest(wh.HarumoCase):
    """The system may end the process as soon as the window has handled the end of the session,
    so the paste under way is waited for there and saved."""

    def test_the_end_of_the_session_while_p_waits_saves_the_paste(self):
        peer = paste_from_a_slow_owner(self.harumo, 6)
        ender = self.harumo.start_in_prefix([wh._options.peer, "end-session"], "session_end")
        wh.dt.wait_until(lambda: "ended" in self.desk.output(ender, "out"),
                         "the end of the session to be handled", timeout=30)
        self.assertIn(b"K6=Clate text\r\n", self.harumo.read_slot_file())
        peer.kill()


if __name__ == "__main__":
    wh.main()
