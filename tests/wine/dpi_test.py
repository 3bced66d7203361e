"""harumo.exe under Wine set to 144 DPI: the client area and every control grow by half, and the
rows keep their colours and their clicks at the scaled places."""

import unittest

import wine_harumo as wh

SLOT_FILE = "[DATA]\r\nK19=Gbottom row\r\n".encode("cp932")


class HighDpiTest(wh.HarumoCase):
    dpi = 144
    date_ini = SLOT_FILE

    def test_1_client_area_is_scaled(self):
        _, _, width, height = self.desk.geometry(self.harumo.window)
        self.assertTrue(275 <= width < 275 + 40, width)  # 183 x 386 at 96 DPI, and a frame
        self.assertTrue(579 <= height < 579 + 60, height)

    def test_2_rows_sit_at_the_scaled_places(self):
        self.assertEqual(self.harumo.row_colours(19), [wh.GREEN] * 3)
        self.assertEqual(self.harumo.row_colours(0), [wh.GREY] * 3)
        self.harumo.click("ComC", 10)
        wh.dt.wait_until(lambda: self.harumo.row_colours(10) == [wh.RED] * 3, "row 10 locked")
        self.assertEqual(self.harumo.row_colours(9), [wh.GREY] * 3)
        self.assertEqual(self.harumo.row_colours(11), [wh.GREY] * 3)


if __name__ == "__main__":
    wh.main()
