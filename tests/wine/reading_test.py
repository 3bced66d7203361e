"""What harumo.exe shows about its slots under Wine: a tooltip with the slot's preview when the
pointer rests on a copy button, though the window is not the active one."""

import unittest

import wine_harumo as wh


class ReadingTest(wh.HarumoCase):
    date_ini = b"[DATA]\r\nK2=Cfirst@[CRLF]second@[CRLF]third\r\n"

    def other_windows(self):
        return [w for w in self.desk.find_windows(cls="harumo") if w != self.harumo.window]

    def test_1_resting_on_a_copy_button_shows_its_preview(self):
        before = set(self.other_windows())
        self.desk.pointer_rest(*self.harumo.button_centre("Command1", 2))
        tips = wh.dt.wait_until(lambda: set(self.other_windows()) - before,
                                "a tooltip over the copy button")
        _, _, width, height = self.desk.geometry(next(iter(tips)))
        self.assertTrue(height > 3 * 12 and width > 30, f"three lines of preview: {width}x{height}")
        self.desk.move(5, 5)
        wh.dt.wait_until(lambda: not set(self.other_windows()) - before, "the tooltip to go")

    def copy_buttons_drawn(self):
        """The colours inside each row's copy button, where a focus rectangle would show."""
        image = self.harumo.client_image()
        drawn = []
        for row in range(20):
            left, top, width, height = wh.layout.inside(self.harumo.place_of("Command1", row),
                                                        margin=2)
            drawn.append({image.pixel(left + i, top + j)
                          for j in range(height) for i in range(width)})
        return drawn

    def test_2_focus_is_drawn_once_the_keyboard_moves_it(self):
        left, top = self.harumo.client_origin()
        self.harumo.click_at((left + 60, top - 8))  # the title bar: the window takes the keyboard
        plain = self.copy_buttons_drawn()
        self.assertTrue(all(len(drawn) == 1 for drawn in plain[3:]), plain)
        self.desk.key("Down", "Down", "Down", "Down")  # rows 1 to 5, past row 3's preview
        # Each key's focus is drawn in turn; the last one is where it stays.
        changed = []

        def focus_drawn_on_row_5_only():
            drawn = self.copy_buttons_drawn()
            changed[:] = [row for row in range(20) if drawn[row] != plain[row]]
            return changed == [4]

        try:
            wh.dt.wait_until(focus_drawn_on_row_5_only, "the focus drawn on row 5 only")
        except wh.dt.DesktopError:
            self.fail(f"the focus is drawn on rows {changed}")


if __name__ == "__main__":
    wh.main()
