"""harumo.exe under Wine: what a close does to work still under way."""

import unittest

import wine_harumo as wh


class CloseDuringPasteTest(wh.HarumoCase):
    def test_a_close_while_p_waits_for_a_slow_owner_saves_the_paste(self):
        peer = self.harumo.start_in_prefix([wh._options.peer, "render-late", "2000"],
                                           "clipboard_peer")
        wh.dt.wait_until(lambda: "owned" in self.desk.output(peer, "out"), "the peer to own it")
        self.harumo.click("ComP", 4)
        wh.dt.wait_until(lambda: "asked" in self.desk.output(peer, "out"), "the paste to ask")
        self.assertEqual(self.harumo.close_and_wait(), 0)
        self.assertIn(b"K4=Clate text\r\n", self.harumo.read_slot_file())
        peer.kill()


if __name__ == "__main__":
    wh.main()
