"""harumo.exe and its slot file under Wine: what killed saves left is cleared at start, and
nothing else; a program folder the user cannot write sends the slots to %APPDATA%\\harumo, a
date.ini that another program holds for a moment at start is read once it lets go, a link of the
host system is written through, and a date.ini with two names stays one file that one program
runs on."""

import glob
import os
import shutil
import subprocess
import time

import wine_harumo as wh

ENDED = 4000000  # a process number Wine never gives out
QUESTION_TITLE = "^ハルモ$"  # the program's questions; its window is "ハルモ Ver.1.0"


def slot_values(data):
    values = {}
    for line in data.decode("utf-8").splitlines():
        if "=" in line and not line.startswith("["):
            key, value = line.split("=", 1)
            values[key] = value
    return values


def data_file(values):
    return ("[DATA]\r\n" + "".join(f"{k}={v}\r\n" for k, v in values.items())).encode()


class StaleTemporariesTest(wh.HarumoCase):
    """Leftovers of ended saves, one under the number of a process that started after it was
    written (Wine gives numbers out again at once); beside them a running save's temporary, files
    that only look alike, and a link of the host system of that shape that leads out of the
    folder."""
    date_ini = data_file({"K0": "Rkept"})
    stale = [f"date.ini.tmp-{ENDED}-0a1b2c3d", f"date.ini.tmp-{ENDED}-3"]
    kept = [f"date.ini.tmp-{ENDED}-notours", "date.ini.tmp-notes", "date.ini.bak"]
    link = f"date.ini.tmp-{ENDED}-0badf00d"

    @classmethod
    def prepare(cls, harumo):
        # A running Windows process, whose number the two files below carry.
        other = os.path.join(harumo.desk.workdir, "held.txt")
        with open(other, "wb") as file:
            file.write(b"x")
        cls.holder, number = harumo.hold_file(other, 120000)
        cls.reused = f"date.ini.tmp-{number}-0dd0c0de"
        cls.running = f"date.ini.tmp-{number}-00ff00ff"
        for name in cls.stale + cls.kept + [cls.reused, cls.running]:
            with open(os.path.join(harumo.folder, name), "wb") as file:
                file.write(b"x" * 100_000)
        an_hour_ago = time.time() - 3600
        os.utime(os.path.join(harumo.folder, cls.reused), (an_hour_ago, an_hour_ago))
        cls.outside = os.path.join(harumo.desk.workdir, "precious")
        with open(cls.outside, "wb") as file:
            file.write(b"not harumo's")
        os.symlink(cls.outside, os.path.join(harumo.folder, cls.link))

    @classmethod
    def tearDownClass(cls):
        cls.holder.kill()
        cls.holder.wait()
        super().tearDownClass()

    def test_leftovers_of_ended_saves_are_gone_and_nothing_else(self):
        left = set(os.listdir(self.harumo.folder))
        self.assertEqual(left & set(self.stale + [self.reused]), set())
        self.assertLessEqual(set(self.kept + [self.running, self.link]), left)
        with open(self.outside, "rb") as file:
            self.assertEqual(file.read(), b"not harumo's")
        self.assertEqual(self.harumo.row_colours(0), [wh.RED] * 3)


class HardLinkTest(wh.HarumoCase):
    """date.ini has a second name, a hard link in another program folder."""

    date_ini = data_file({"K0": "Rkept"})

    @classmethod
    def prepare(cls, harumo):
        cls.other = os.path.join(harumo.desk.workdir, "other")
        cls.other_exe = wh.dt.copy_program(wh._options.exe, cls.other)
        os.link(harumo.slot_file, os.path.join(cls.other, "date.ini"))

    def test_the_second_name_is_the_same_file_before_and_after_a_save(self):
        again = self.harumo.start_in_prefix([self.other_exe], "again")
        self.assertEqual(again.wait(timeout=wh.STARTUP_TIMEOUT), 0)
        self.assertEqual(self.desk.find_windows(cls=r"^harumo\.exe$"), [self.harumo.window])
        self.harumo.click("ComC", 1)
        wh.dt.wait_until(lambda: self.harumo.row_colours(1) == [wh.RED] * 3, "row 1 red")
        self.assertEqual(self.harumo.close_and_wait(), 0)
        other = os.path.join(self.other, "date.ini")
        self.assertEqual(os.stat(other).st_ino, os.stat(self.harumo.slot_file).st_ino)
        with open(other, "rb") as file:
            values = slot_values(file.read())
        self.assertEqual((values.get("K0"), values.get("K1")), ("Rkept", "R"))
        self.assertEqual([name for name in os.listdir(self.harumo.folder) if ".tmp-" in name], [])


class ProgramFilesTest(wh.HarumoCase):
    """The exe in a folder this user cannot write, as under Program Files."""

    @classmethod
    def prepare(cls, harumo):
        os.chmod(harumo.folder, 0o555)
        if os.getuid() == 0:  # root writes anywhere, unless the folder is immutable
            subprocess.run(["chattr", "+i", harumo.folder], check=True)

    @classmethod
    def tearDownClass(cls):
        if os.getuid() == 0:
            subprocess.run(["chattr", "-i", cls.harumo.folder], check=False)
        os.chmod(cls.harumo.folder, 0o755)
        super().tearDownClass()

    def test_slots_go_to_the_users_application_data(self):
        self.harumo.click("ComC", 0)
        wh.dt.wait_until(lambda: self.harumo.row_colours(0) == [wh.RED] * 3, "row 0 red")
        self.assertEqual(self.harumo.close_and_wait(), 0)
        self.assertEqual(os.listdir(self.harumo.folder), ["harumo.exe"])
        found = glob.glob(os.path.join(self.harumo.prefix, "drive_c", "users", "*", "AppData",
                                       "Roaming", "harumo", "date.ini"))
        self.assertEqual(len(found), 1, found)
        with open(found[0], "rb") as file:
            self.assertEqual(slot_values(file.read()).get("K0"), "R")


class ProgramFilesElevatedTest(ProgramFilesTest):
    """Under Program Files itself, where this program may write (as one run elevated may): the
    slots still go to %APPDATA%\\harumo, and nothing is left beside the program."""

    @classmethod
    def prepare(cls, harumo):
        harumo.run_in_prefix(["cmd", "/c", "echo"])  # the prefix, made now
        # The program then starts on a prefix at rest, as every other case does: a start that
        # comes while this one's Wine is shutting down, seconds after it ended, may never open
        # a window.
        subprocess.run(["wineserver", "-w"], env={**harumo.desk.env, **harumo.env}, check=False,
                       timeout=60)
        installed = os.path.join(harumo.prefix, "drive_c", "Program Files", "harumo-e2e")
        os.makedirs(installed, exist_ok=True)
        harumo.exe = shutil.copy2(harumo.exe, installed)
        harumo.folder = installed

    @classmethod
    def tearDownClass(cls):
        wh.HarumoCase.tearDownClass.__func__(cls)


class HeldAtStartTest(wh.HarumoCase):
    """Another program has date.ini open, sharing nothing, when harumo starts, and lets go of it
    a moment after harumo first tries to read it."""

    date_ini = data_file({"K0": "Rheld"})
    holder = None

    @classmethod
    def prepare(cls, harumo):
        # The start removes this first, just before it reads date.ini: a sign the read is near.
        cls.sign = os.path.join(harumo.folder, f"date.ini.tmp-{ENDED}-5")
        with open(cls.sign, "wb") as file:
            file.write(b"x")
        cls.holder = harumo.hold_slot_file(60000)

    @classmethod
    def at_start(cls, harumo):
        wh.dt.wait_until(lambda: not os.path.exists(cls.sign), "the start to reach the slot file",
                         timeout=wh.STARTUP_TIMEOUT)
        time.sleep(0.7)
        cls.holder.kill()  # its end lets go of the file, as closing it would
        cls.holder.wait()

    def test_the_slots_are_read_once_the_other_program_lets_go(self):
        self.assertEqual(self.harumo.row_colours(0), [wh.RED] * 3)
        self.assertEqual(self.harumo.close_and_wait(), 0)
        self.assertEqual(slot_values(self.harumo.read_slot_file()).get("K0"), "Rheld")


class HostLinkTest(wh.HarumoCase):
    """date.ini is a link of the host system to a file beside it."""

    @classmethod
    def prepare(cls, harumo):
        cls.real = os.path.join(harumo.folder, "real.ini")
        with open(cls.real, "wb") as file:
            file.write(data_file({"K0": "Rlinked"}))
        os.symlink("real.ini", harumo.slot_file)

    def test_a_save_writes_the_file_the_link_leads_to(self):
        self.assertEqual(self.harumo.row_colours(0), [wh.RED] * 3)
        self.harumo.click("ComC", 1)
        wh.dt.wait_until(lambda: self.harumo.row_colours(1) == [wh.RED] * 3, "row 1 red")
        self.assertEqual(self.harumo.close_and_wait(), 0)
        self.assertTrue(os.path.islink(self.harumo.slot_file))
        with open(self.real, "rb") as file:
            values = slot_values(file.read())
        self.assertEqual((values.get("K0"), values.get("K1")), ("Rlinked", "R"))


class DanglingLinkTest(wh.HarumoCase):
    """date.ini is a link of the host system to a file on a drive that is not there (not
    mounted): the start says that it cannot be read, as of any unreadable file, and the close
    puts no file in the link's place."""

    @classmethod
    def prepare(cls, harumo):
        cls.target = os.path.join(harumo.desk.workdir, "unmounted", "date.ini")
        os.symlink(cls.target, harumo.slot_file)

    @classmethod
    def at_start(cls, harumo):
        question = harumo.desk.wait_window(name=QUESTION_TITLE, timeout=wh.STARTUP_TIMEOUT)
        harumo.press_in(question, "Escape")  # go on with empty slots

    def test_the_start_says_so_and_the_close_keeps_the_link(self):
        self.harumo.click("ComC", 0)
        wh.dt.wait_until(lambda: self.harumo.row_colours(0) == [wh.RED] * 3, "row 0 red")
        self.desk.close_window(self.harumo.window)
        # The file could not be read at start, so it is not replaced: another file is offered.
        question = self.desk.wait_window(name=QUESTION_TITLE)
        self.harumo.press_in(question, "n")  # quit without saving
        wh.dt.wait_until(lambda: self.harumo.process.poll() is not None, "the program to end")
        self.assertTrue(os.path.islink(self.harumo.slot_file))
        self.assertFalse(os.path.exists(os.path.dirname(self.target)))


if __name__ == "__main__":
    wh.main()
