"""One harumo.exe per slot file under Wine: a second start on the same date.ini brings the
running window out of the tray and ends with code 0, leaving the slots whole; a copy in another
folder runs beside it; a program ended by TerminateProcess blocks no later start."""

import os
import signal
import subprocess
import time
import unittest

import wine_harumo as wh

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


if __name__ == "__main__":
    wh.main()
