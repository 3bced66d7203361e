"""The window of harumo.exe under Wine: its title, its rows painted from a Shift_JIS slot file,
the lock button's cycle, the greyed paste button of a locked row, the hover hints, the scratch
box, and the close box writing the file back in code page 932, a line that came in UTF-8
included, and nothing of the scratch box."""

import subprocess
import time
import unittest

import wine_harumo as wh
from harumo_e2e import luminance  # noqa: E402  (wine_harumo puts it on the path)

# Shift_JIS as the Windows build writes it, with one line in UTF-8 as the Linux build writes it.
SLOT_FILE = ("[DATA]\r\nK0=Cハルモ\r\nK1=Rabc@[CRLF]def\r\nK2=Gx\r\n".encode("cp932") +
             "K4=Cリナックスから\r\n".encode())
BLACK = (0, 0, 0)


def settle():
    time.sleep(0.3)

WHITE = (255, 255, 255)


class WindowTest(wh.HarumoCase):
    date_ini = SLOT_FILE

    def assert_row(self, row, colour, paste_enabled):
        wh.dt.wait_until(lambda: self.harumo.row_colours(row) == [colour] * 3,
                         f"row {row} in {colour}")
        strokes = self.harumo.caption_colours("ComP", row)
        self.assertTrue(strokes, "the P is drawn")
        self.assertEqual(BLACK in strokes, paste_enabled, f"row {row}'s P: {strokes}")
        if not paste_enabled:  # etched: a shade of the row's colour over a white copy
            self.assertIn(WHITE, strokes, f"row {row}'s P is not etched: {strokes}")
            self.assertTrue(any(luminance(s) < luminance(colour) / 2 for s in strokes),
                            f"row {row}'s P has no shade darker than its row: {strokes}")

    def test_1_starts_on_top_with_its_title_and_icon_fixed_and_without_taskbar_button(self):
        self.assertEqual(self.harumo.title(), wh.START_TITLE)
        state = self.desk.wm_state(self.harumo.window)
        self.assertIn("_NET_WM_STATE_ABOVE", state)
        self.assertIn("_NET_WM_STATE_SKIP_TASKBAR", state)
        _, _, width, height = self.desk.geometry(self.harumo.window)
        self.assertTrue(183 < width < 183 + 20 and 386 < height < 386 + 40, (width, height))
        sizes = self.harumo.window_property("WM_NORMAL_HINTS")
        self.assertIn(f"minimum size: {width} by {height}", sizes)
        self.assertIn(f"maximum size: {width} by {height}", sizes)
        self.assertIn("Icon (32 x 32)", self.harumo.window_property("_NET_WM_ICON"))

    def test_2_rows_show_the_lock_states_of_the_file(self):
        self.assert_row(0, wh.GREY, paste_enabled=True)
        self.assert_row(1, wh.RED, paste_enabled=False)
        self.assert_row(2, wh.GREEN, paste_enabled=False)
        for row in (3, 19):
            self.assert_row(row, wh.GREY, paste_enabled=True)

    def test_3_lock_button_cycles_red_green_grey(self):
        for colour, paste_enabled in ((wh.RED, False), (wh.GREEN, False), (wh.GREY, True),
                                      (wh.RED, False)):
            self.harumo.click("ComC", 5)
            self.assert_row(5, colour, paste_enabled)

    def test_4_hints_follow_the_kind_of_button(self):
        paste = "データを貼り付ける"
        for kind, row, title in (("ComP", 3, paste), ("ComP", 7, paste),
                                 ("Command1", 7, "データを取得する"), ("ComP", 7, paste),
                                 ("ComC", 12, "色を変える (ロックor非ロック)"),
                                 ("Command2", 0, "タスクトレイへ移動")):
            self.harumo.hover(kind, row)
            self.harumo.wait_title(title)

    def test_5_hint_stays_over_the_scratch_box_and_a_disabled_paste_button(self):
        lock = "色を変える (ロックor非ロック)"
        self.harumo.hover("ComC", 4)
        self.harumo.wait_title(lock)
        self.desk.pointer_rest(*self.harumo.on_screen(wh.layout.centre(self.harumo.place_of("Text2"))))
        settle()
        self.assertEqual(self.harumo.title(), lock)
        self.harumo.hover("ComP", 1)  # locked red: disabled, no mouse-move of its own
        settle()
        self.assertEqual(self.harumo.title(), lock)

    def test_6_scratch_box_takes_lines_and_the_usual_copy_keys(self):
        self.harumo.click_at(self.harumo.on_screen(wh.layout.centre(self.harumo.place_of("Text2"))))
        owner = self.desk.clipboard_owner()
        subprocess.run(["xdotool", "type", "--delay", "20", "first note"], env=self.desk.env,
                       check=True)
        self.desk.key("Return")
        subprocess.run(["xdotool", "type", "--delay", "20", "second"], env=self.desk.env,
                       check=True)
        self.desk.key("ctrl+a", "ctrl+c")
        wh.dt.wait_until(lambda: self.desk.clipboard_owner() != owner, "the copy to arrive")
        self.assertEqual(self.desk.clipboard_get().decode(), "first note\nsecond")

    def test_7_scratch_box_takes_a_long_text_whole(self):
        text = "".join(f"{n:05d} 行😀\n" for n in range(8000))  # well past an EDIT's default
        self.harumo.click_at(self.harumo.on_screen(wh.layout.centre(self.harumo.place_of("Text2"))))
        self.desk.clipboard_put(text.encode())
        self.desk.key("ctrl+a", "ctrl+v")
        owner = self.desk.clipboard_owner()
        self.desk.key("ctrl+a", "ctrl+c")
        wh.dt.wait_until(lambda: self.desk.clipboard_owner() != owner, "the copy to arrive")
        self.assertEqual(self.desk.clipboard_get().decode(), text)

    def test_9_close_box_saves_in_code_page_932(self):
        self.assertEqual(self.harumo.close_and_wait(), 0)
        saved = self.harumo.read_slot_file()
        # Keys the file had stay where they were; the missing ones follow, in order.
        expected = ["[DATA]", "K0=Cハルモ", "K1=Rabc@[CRLF]def", "K2=Gx", "K4=Cリナックスから",
                    "K3=C", "K5=R"] + [f"K{n}=C" for n in range(6, 20)]
        data = ("\r\n".join(expected) + "\r\n").encode("cp932")
        self.assertEqual(saved[:len(data)], data)
        # The window's place follows in a section of its own.
        self.assertRegex(saved[len(data):], rb"^\[WINDOW\]\r\nLeft=-?\d+\r\nTop=-?\d+\r\n$")


if __name__ == "__main__":
    wh.main()
