"""harumo.exe under Wine follows the changes that other programs make to its slot file: a new
file renamed over it and a write in place reach the window and survive the next save; a clash
keeps both texts; a removed file is written again; outside writes racing pastes lose nothing;
two programs on two copies of one file kept in step by a sync loop; and --file."""

import os
import sys
import unittest

import wine_harumo as wh

sys.path.insert(0, os.path.join(wh.HERE, "..", "e2e"))
from cases_sync import (SyncLoop, race_outside_writes, write_history_outside,  # noqa: E402
                        write_outside)
from harumo_e2e import read_slot_file  # noqa: E402

NOTE_CAPTION = "^ハルモ$"


def data_file(values):
    return b"[DATA]\r\n" + b"".join(f"{key}={value}\r\n".encode() for key, value in values.items())


def holds(desk, harumo, row, text, timeout=30):
    """Whether the slot's text, copied, is text: the copy is clicked until it is."""
    def copied():
        desk.clipboard_put(b"something else")
        owner = desk.clipboard_owner()
        harumo.click("Command1", row)
        try:
            wh.dt.wait_until(lambda: desk.clipboard_owner() != owner, "", timeout=2)
        except wh.dt.DesktopError:
            return False
        return desk.clipboard_get() == text.encode()
    wh.dt.wait_until(copied, f"row {row} to hold {text!r}", timeout=timeout)


def paste(desk, harumo, row, text):
    # Wine hands a new X clipboard to Windows programs a moment later; a P pressed before that
    # takes what was there before, and is pressed again.
    for _ in range(2):
        desk.clipboard_put(text.encode())
        harumo.click("ComP", row)
        try:
            holds(desk, harumo, row, text, timeout=10)
            return
        except wh.dt.DesktopError:
            pass
    holds(desk, harumo, row, text)


def wait_saved(path, expected):
    def saved():
        values = read_slot_file(path) if os.path.exists(path) else {}
        return all(values.get(key) == value for key, value in expected.items())
    wh.dt.wait_until(saved, f"{os.path.basename(path)} to hold {expected}", timeout=30)


def history_holds(path, text):
    if not os.path.exists(path):
        return False
    with open(path, "rb") as file:
        return text in file.read()


class OutsideChangesTest(wh.HarumoCase):
    date_ini = data_file({"K3": "Cold three", "K4": "Cold four", "K2": "Cbefore"})

    def test_1_a_rename_and_a_write_in_place_reach_the_window_and_survive_a_save(self):
        path = self.harumo.slot_file
        write_outside(path, {**read_slot_file(path), "K3": "Crenamed over"})
        holds(self.desk, self.harumo, 3, "renamed over")
        write_outside(path, {**read_slot_file(path), "K4": "Rwritten in place"}, in_place=True)
        holds(self.desk, self.harumo, 4, "written in place")
        paste(self.desk, self.harumo, 0, "pasted here")
        wait_saved(path, {"K0": "Cpasted here", "K3": "Crenamed over", "K4": "Rwritten in place"})

    def test_2_a_clash_keeps_ours_in_the_slot_and_theirs_among_its_earlier_texts(self):
        path = self.harumo.slot_file
        paste(self.desk, self.harumo, 2, "ours")
        write_outside(path, {**read_slot_file(path), "K2": "Ctheirs", "K7": "Cno clash"})
        note = self.desk.wait_window(name=NOTE_CAPTION, timeout=30)
        wait_saved(path, {"K2": "Cours", "K7": "Cno clash"})
        history = os.path.join(self.harumo.folder, "date.history.ini")
        wh.dt.wait_until(lambda: history_holds(history, b"theirs"),
                         "the other text in the history file", timeout=30)
        self.desk.close_window(note)

    def test_3_a_removed_file_is_written_again_with_every_slot(self):
        path = self.harumo.slot_file
        os.remove(path)
        paste(self.desk, self.harumo, 5, "after the removal")
        wait_saved(path, {"K5": "Cafter the removal", "K3": "Crenamed over"})

    def test_4_fifty_outside_writes_race_pastes_and_nothing_is_lost(self):
        path = self.harumo.slot_file
        pastes = race_outside_writes(
            path, "K{}", 0, lambda n: paste(self.desk, self.harumo, 10 + n % 10, f"paste {n}"))
        # Pastes into the rows that no earlier case locked.
        expected = {f"K{10 + row}": f"Cpaste {max(n for n in range(pastes) if n % 10 == row)}"
                    for row in range(10)}
        expected.update({f"K{row}": f"Coutside {40 + row}" for row in range(10)})
        wait_saved(path, expected)
        self.assertEqual(self.harumo.close_and_wait(), 0)
        wait_saved(path, expected)


class HistoryTest(wh.HarumoCase):
    """The history file, shared with another machine through a file sync: a version written
    outside is never written over, and one that comes while harumo runs is followed."""
    date_ini = data_file({"K6": "Cfirst"})

    def history(self):
        return os.path.join(self.harumo.folder, "date.history.ini")

    def holds_all(self, *texts):
        return all(history_holds(self.history(), text) for text in texts)

    def test_1_a_save_keeps_a_history_written_outside_before_it(self):
        paste(self.desk, self.harumo, 6, "second")
        write_history_outside(self.history(), [(6, "from there")])
        wait_saved(self.harumo.slot_file, {"K6": "Csecond"})
        wh.dt.wait_until(lambda: self.holds_all(b"from there", b"first"),
                         "both sides' earlier texts in the history file", timeout=30)

    def popups(self):
        """The program's windows besides its main one: menus and previews, as Wine maps them."""
        return {w for w in self.desk.find_windows(cls="harumo") if w != self.harumo.window}

    def test_2_a_history_written_outside_while_running_is_followed(self):
        # A version that lacks nothing of this side's: its new text reaches the row menu's
        # earlier texts, once harumo has read it.
        write_history_outside(self.history(),
                              [(6, "from there"), (6, "first"), (8, "eight from there")])
        before = self.popups()

        def bring_back():
            self.harumo.click("Command1", 8, button=3)
            wh.dt.wait_until(lambda: self.popups() - before, "the row menu")
            self.desk.key("t", "Return")  # Earlier texts, its newest
            try:
                wh.dt.wait_until(lambda: not self.popups() - before, "", timeout=3)
            except wh.dt.DesktopError:  # "(none)" yet: not read so far
                self.desk.key("Escape", "Escape")
                wh.dt.wait_until(lambda: not self.popups() - before, "the menu to close")
                return False
            try:
                holds(self.desk, self.harumo, 8, "eight from there", timeout=5)
                return True
            except wh.dt.DesktopError:
                return False
        wh.dt.wait_until(bring_back, "the other side's text among row 9's earlier texts",
                         timeout=60, step=0.5)
        wait_saved(self.harumo.slot_file, {"K8": "Ceight from there"})
        wh.dt.wait_until(lambda: self.holds_all(b"from there", b"first", b"Change=bring-back"),
                         "both sides' earlier texts and this side's steps", timeout=30)

    def test_3_the_close_keeps_a_history_written_just_before_it(self):
        write_history_outside(self.history(), [(9, "nine at the close")])
        self.assertEqual(self.harumo.close_and_wait(), 0)
        self.assertTrue(self.holds_all(b"nine at the close", b"from there", b"first"),
                        open(self.history(), "rb").read())


class TwoMachinesTest(unittest.TestCase):
    """Two programs, each with its own copy of one file, which a sync loop copies back and forth:
    a paste on either side reaches the other."""

    def test_a_paste_on_either_side_reaches_the_other(self):
        desk = wh.dt.Desktop(tray=True)
        programs = []
        try:
            one = wh.Harumo(desk, folder="machine-one", date_ini=data_file({"K0": "Cshared"}))
            programs.append(one)
            # Without a desktop key of its own: the first program holds it, and the note that
            # says so would stand over the first window.
            two = wh.Harumo(desk, folder="machine-two",
                            date_ini=data_file({"K0": "Cshared"}) + b"[KEYS]\r\nShow=\r\n",
                            others=[one.window])
            programs.append(two)
            desk._xdotool("windowmove", two.window, 420, 60)
            wh.dt.wait_until(lambda: desk.geometry(two.window)[0] >= 400, "the second window away")
            with SyncLoop(one.slot_file, two.slot_file):
                paste(desk, one, 1, "from one")
                holds(desk, two, 1, "from one")
                paste(desk, two, 2, "from two")
                holds(desk, one, 2, "from two")
                expected = {"K0": "Cshared", "K1": "Cfrom one", "K2": "Cfrom two"}
                wait_saved(one.slot_file, expected)
                wait_saved(two.slot_file, expected)
                for harumo in programs:
                    self.assertEqual(harumo.close_and_wait(), 0)
            for harumo in programs:
                wait_saved(harumo.slot_file, expected)
        finally:
            for harumo in programs:
                harumo.stop()
            desk.stop()


class FileOptionTest(wh.HarumoCase):
    """harumo.exe --file names the slot file, here in a folder of its own."""

    @classmethod
    def setUpClass(cls):
        cls.desk = wh.dt.Desktop(tray=True)
        cls.synced = os.path.join(cls.desk.workdir, "synced")
        os.makedirs(cls.synced)
        cls.named = os.path.join(cls.synced, "slots.ini")
        with open(cls.named, "wb") as file:
            file.write(data_file({"K6": "Rin the synced folder"}))
        try:
            cls.harumo = wh.Harumo(cls.desk, arguments=["--file", wh.windows_path(cls.named)])
        except BaseException:
            cls.desk.stop()
            raise

    def test_the_named_file_is_read_and_saved(self):
        holds(self.desk, self.harumo, 6, "in the synced folder")
        paste(self.desk, self.harumo, 0, "pasted")
        self.assertEqual(self.harumo.close_and_wait(), 0)
        wait_saved(self.named, {"K0": "Cpasted", "K6": "Rin the synced folder"})
        self.assertEqual(os.listdir(self.harumo.folder), ["harumo.exe"])


if __name__ == "__main__":
    wh.main()
