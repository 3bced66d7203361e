"""One harumo.exe per slot file under Wine: a second start on the same date.ini brings the
running window out of the tray and ends with code 0, leaving the slots whole; a copy in another
folder runs beside it; a program ended by TerminateProcess blocks no later start; a start during
a long close waits for it."""

import os
import signal
import subprocess
import time
import unittest

import wine_harumo as wh

CLAIM_WAIT = 10.0  # seconds a start asks a program that does not answer
SAVE_BEYOND_PATIENCE = 8.0  # how much longer than that the close's save takes

# Thirteen filled slots, one locked: what a second program used to replace with its own board.
DATE_INI = b"[DATA]\r\n" + b"".join(
    b"K%d=%s\r\n" % (n, b"Rlocked" if n == 2 else b"Cslot %d" % n if n < 13 else b"C")
    for n in range(20))


class InstanceTest(wh.HarumoCase):
    date_ini = DATE_INI

    def start_again(self, exe, log_name):
        """Starts harumo.exe once more in the same Windows session; returns its exit code and
        the seconds it took."""
        started = time.monotonic()
        again = self.harumo.start_in_prefix([exe], log_name)
        code = again.wait(timeout=wh.STARTUP_TIMEOUT)
        return code, time.monotonic() - started

    def windows(self):
        """The program's shown windows, whatever their titles say."""
        return self.desk.find_windows(cls=r"^harumo\.exe$")

    def hide(self):
        self.harumo.click("Command2")
        wh.dt.wait_until(lambda: not self.desk.viewable(self.harumo.window), "the window to hide")
        wh.dt.wait_until(self.harumo.tray_icon_centre, "one icon in the tray")

    def test_1_second_start_brings_the_window_out_of_the_tray_to_the_front(self):
        before = self.harumo.read_slot_file()
        # Another program in front, as when the user starts harumo from a shortcut.
        peer = self.harumo.put_other_program_in_front(400, 300)
        self.addCleanup(peer.kill)
        for trip in ("in the tray", "in the tray again", "behind the other program"):
            if "tray" in trip:
                self.hide()
            self.harumo.click_at((520, 380))  # inside the other program's window
            wh.dt.wait_until(lambda: self.harumo.foreground(peer) == wh.FOCUS_PEER_TITLE,
                             "the other program in front again")
            code, seconds = self.start_again(self.harumo.exe, "again-" + trip.replace(" ", "-"))
            self.assertEqual(code, 0)
            wh.dt.wait_until(lambda: self.desk.viewable(self.harumo.window), "the window back")
            wh.dt.wait_until(lambda: not self.desk.tray_icons(), "the icon to go")
            wh.dt.wait_until(
                lambda: self.harumo.foreground(peer) not in (None, wh.FOCUS_PEER_TITLE),
                "harumo in front")
            self.assertEqual(self.windows(), [self.harumo.window])
            # A window shown again is painted a moment after it is mapped.
            wh.dt.wait_until(lambda: self.harumo.row_colours(2) == [wh.RED] * 3,
                             "row 2 painted red")
            self.assertEqual(self.harumo.read_slot_file(), before)
            print(f"{trip}: the second start handed over and ended in {seconds:.2f} s")

    def test_2_a_copy_in_another_folder_runs_beside_it(self):
        other = wh.dt.copy_program(wh._options.exe, os.path.join(self.desk.workdir, "other"))
        process = self.harumo.start_in_prefix([other], "other")
        try:
            wh.dt.wait_until(lambda: len(self.windows()) == 2, "a window for each folder",
                             timeout=wh.STARTUP_TIMEOUT)
        finally:
            process.kill()
            process.wait()
        self.assertIsNone(self.harumo.process.poll())

    def test_3_a_terminated_program_blocks_no_start(self):
        subprocess.run([wh.RUNNER, "taskkill", "/F", "/IM", "harumo.exe"],
                       env={**self.desk.env, **self.harumo.env}, check=True, timeout=60,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wh.dt.wait_until(lambda: self.harumo.process.poll() is not None, "the program to end")
        wh.dt.wait_until(lambda: not self.windows(), "its window to go")
        # Its slot file is loaded by the next start, which again hears the one after it.
        self.harumo.process = self.harumo.start_in_prefix([self.harumo.exe], "restarted")
        self.harumo.window = self.desk.wait_window(name="^" + wh.START_TITLE + "$",
                                                   timeout=wh.STARTUP_TIMEOUT)
        wh.dt.wait_until(lambda: self.harumo.row_colours(2) == [wh.RED] * 3, "row 2 loaded")
        self.hide()
        code, _ = self.start_again(self.harumo.exe, "after-restart")
        self.assertEqual(code, 0)
        wh.dt.wait_until(lambda: self.desk.viewable(self.harumo.window), "the window back")

    def test_4_a_stuck_program_is_left_alone(self):
        before = self.harumo.read_slot_file()
        self.harumo.process.send_signal(signal.SIGSTOP)
        try:
            again = self.harumo.start_in_prefix([self.harumo.exe], "stuck")
            # It waits a few seconds for an answer first.
            notice = self.desk.wait_window(name="^ハルモ$", timeout=wh.STARTUP_TIMEOUT)
            self.desk.close_window(notice)
            self.assertEqual(again.wait(timeout=wh.STARTUP_TIMEOUT), 1)
        finally:
            self.harumo.process.send_signal(signal.SIGCONT)
        self.assertEqual(self.harumo.read_slot_file(), before)
        wh.dt.wait_until(lambda: self.windows() == [self.harumo.window], "one window of slots")


class SecondStartDuringALongCloseTest(wh.HarumoCase):
    """A start made while the running program takes long to save at its close (a board of
    gigabytes) waits for the close to end, however long past its patience with a program that
    does not answer, and then opens the slots that close saved."""

    date_ini = DATE_INI

    @classmethod
    def prepare(cls, harumo):
        # Wine flushes a Windows program's file with the host's fsync, in the program's own
        # process: the library slows each flush of the running program as a huge board is slow.
        harumo.env.update(LD_PRELOAD=os.environ["HARUMO_SLOW_SAVE_LIB"],
                          HARUMO_TEST_SLOW_SAVE_SECONDS=str(int(CLAIM_WAIT + SAVE_BEYOND_PATIENCE)))

    def test_a_start_during_the_close_waits_for_it_and_then_opens_the_saved_slots(self):
        harumo = self.harumo
        harumo.click("ComC", 7)
        wh.dt.wait_until(lambda: harumo.row_colours(7) == [wh.RED] * 3, "row 7 locked")
        size = self.desk.geometry(harumo.window)[2:]
        self.desk.pointer_rest(1000, 600)  # away from both windows, and from their tooltips
        self.desk.close_window(harumo.window)
        # The save is under way once its temporary file is there.
        wh.dt.wait_until(lambda: any(name.startswith("date.ini.tmp-")
                                     for name in os.listdir(harumo.folder)),
                         "the close's save to begin")
        began = time.monotonic()
        # The second start flushes at its own pace.
        plain = {key: value for key, value in harumo.env.items()
                 if key not in ("LD_PRELOAD", "HARUMO_TEST_SLOW_SAVE_SECONDS")}
        again = self.desk.start([wh.RUNNER, harumo.exe], cwd=harumo.folder, extra_env=plain,
                                log_name="again")
        self.addCleanup(again.kill)

        def sized(window):
            try:
                return self.desk.geometry(window)[2:]
            except wh.dt.DesktopError:
                return None  # gone meanwhile

        def second_window():
            # A start that gives up says so in a box of its own, and ends when it is closed.
            self.assertFalse(self.desk.find_windows(name="^ハルモ$"), "the second start gave up")
            self.assertIsNone(again.poll(), self.desk.output(again))
            # Found by its program and size, not its title, which explains a button under the
            # pointer, nor its number, which the X server gives out again once the first has gone.
            if harumo.process.poll() is None:
                return []
            return [found for found in self.desk.find_windows(cls=r"^harumo\.exe$")
                    if sized(found) == size]

        window = wh.dt.wait_until(second_window, "the second start's window",
                                  timeout=CLAIM_WAIT + SAVE_BEYOND_PATIENCE + 60)[0]
        waited = time.monotonic() - began
        self.assertEqual(harumo.process.returncode, 0)
        self.assertGreater(waited, CLAIM_WAIT, "the second start opened before the close ended")
        self.assertIsNone(again.poll(), self.desk.output(again))
        self.assertEqual(harumo.read_slot_file().count(b"K7=R"), 1, "the close's save")
        # The slots it opens are the ones that close saved.
        harumo.window = window
        wh.dt.wait_until(lambda: harumo.row_colours(7) == [wh.RED] * 3, "row 7 still locked")
        wh.dt.wait_until(lambda: harumo.row_colours(2) == [wh.RED] * 3, "row 2 still locked")
        harumo.process = again
        self.assertEqual(harumo.close_and_wait(), 0)
        print(f"the second start waited {waited:.1f} s for the close and then opened the slots")


if __name__ == "__main__":
    wh.main()
