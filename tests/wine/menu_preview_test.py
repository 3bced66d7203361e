"""The row menu of harumo.exe under Wine shows each earlier text's preview beside its item as the
keyboard moves through the "Earlier texts" submenu, as the Linux build's tooltips do: Windows'
menus have no tooltips of their own."""

import os

import wine_harumo as wh

SLOT_FILE = b"[DATA]\r\nK0=Cnow\r\n"
# Oldest first: the menu shows the three lines' text first, then the one line's.
HISTORY = (b"[EARLIER]\r\nE1=K0 one line\r\n"
           b"E2=K0 first@[CRLF]second@[CRLF]third\r\n")


def overlap(a, b):
    ax, ay, aw, ah = a
    bx, by, bw, bh = b
    return ax < bx + bw and bx < ax + aw and ay < by + bh and by < ay + ah


class MenuPreviewTest(wh.HarumoCase):
    date_ini = SLOT_FILE

    @classmethod
    def prepare(cls, harumo):
        with open(os.path.join(harumo.folder, "date.history.ini"), "wb") as file:
            file.write(HISTORY)

    def popups(self):
        """The program's windows besides its main one: menus and tooltips, as Wine maps them."""
        return {w: self.desk.geometry(w) for w in self.desk.find_windows(cls="harumo")
                if w != self.harumo.window}

    def test_earlier_texts_show_their_previews_beside_the_menu(self):
        before = set(self.popups())
        self.harumo.click("Command1", 0, button=3)
        menus = wh.dt.wait_until(lambda: set(self.popups()) - before, "the row menu")
        menu = next(iter(menus))
        # Down to the submenu and into it: its first earlier text is then the one chosen. Each
        # Right is given time to open it, so that no further Down moves inside it.
        def others():
            return {w: g for w, g in self.popups().items() if w not in before and w != menu}

        def submenu_with_preview():
            self.desk.key("Down", "Right")
            try:
                return wh.dt.wait_until(lambda: len(others()) >= 2 and others(), "the submenu",
                                        timeout=3)
            except wh.dt.DesktopError:
                return None
        opened = wh.dt.wait_until(submenu_with_preview, "the earlier texts and a preview",
                                  timeout=60, step=0)
        first = dict(opened)
        self.desk.key("Down")  # the one-line text

        def changed():
            now = {w: g for w, g in self.popups().items() if w in first}
            return [w for w in first if w in now and now[w] != first[w]], now
        moved, now = wh.dt.wait_until(lambda: changed()[0] and changed(),
                                      "the preview to follow the selection")
        self.assertEqual(len(moved), 1, f"only the preview changes: {first} then {now}")
        tip = moved[0]
        submenu = next(w for w in first if w != tip)
        menu_place = self.desk.geometry(menu)
        three_lines, one_line = first[tip], now[tip]
        self.assertGreater(three_lines[3], one_line[3] * 2, "three lines, then one")
        for place in (three_lines, one_line):
            self.assertFalse(overlap(place, first[submenu]), f"{place} over the submenu")
            self.assertFalse(overlap(place, menu_place), f"{place} over the menu")
        # Beside the item chosen: the second item's preview starts lower than the first's.
        self.assertGreater(one_line[1], three_lines[1])
        self.desk.key("Escape", "Escape")
        wh.dt.wait_until(lambda: not set(self.popups()) - before, "the menu and preview gone")


if __name__ == "__main__":
    wh.main()
