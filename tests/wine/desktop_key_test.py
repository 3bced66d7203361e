"""The desktop key of harumo.exe under Wine, with notepad in front: the key brings harumo to the
foreground, Down and Return or a digit choose a slot, the foreground goes back to notepad and
the slot's text is pasted there.

In a Wine desktop of its own (one X window that holds every window of the prefix): there Wine
gives the keyboard to the foreground window as Windows does. On the X desktop directly, Wine 8
moves the X focus only where a window manager or a click does, which a program cannot ask of it."""

import os

import unittest

import wine_harumo as wh

WINE_DESKTOP = "1024x700"


class HarumoOnWineDesktop(wh.Harumo):
    """harumo.exe alone in a Wine desktop; its controls are not windows of the X server."""

    def __init__(self, desk, date_ini):  # pylint: disable=super-init-not-called
        self.desk = desk
        self.folder = os.path.join(desk.workdir, "harumo")
        self.exe = wh.dt.copy_program(wh._options.exe, self.folder)
        self.slot_file = os.path.join(self.folder, "date.ini")
        with open(self.slot_file, "wb") as file:
            file.write(date_ini)
        self.prefix = os.path.join(wh._options.build, "wine",
                                   "e2e-" + os.path.basename(desk.workdir))
        self.env = {"HARUMO_BUILD_DIR": wh._options.build, "WINEPREFIX": self.prefix}
        self.dpi = 96
        self.run_in_prefix(["reg", "add", r"HKCU\Software\Wine\Explorer", "/v", "Desktop",
                            "/d", "Default", "/f"])
        self.run_in_prefix(["reg", "add", r"HKCU\Software\Wine\Explorer\Desktops", "/v",
                            "Default", "/d", WINE_DESKTOP, "/f"])
        # The setting is read when the prefix's Wine starts: the one of reg ends first.
        wh.subprocess.run(["wineserver", "-w"], env={**desk.env, **self.env}, check=False,
                          timeout=30)
        self.process = desk.start([wh.RUNNER, self.exe], cwd=self.folder, extra_env=self.env,
                                  log_name="harumo")
        self.window = desk.wait_window(name="Wine desktop", timeout=wh.STARTUP_TIMEOUT)
        # Inside the Wine desktop, but a window of the X server all the same.
        desk.wait_window(name="^" + wh.START_TITLE + "$", timeout=wh.STARTUP_TIMEOUT)


# A key of date.ini's own, without Alt. The program in front sees the hot key's modifiers go down;
# harumo, in front by the time they are let go, gets their releases. Wine 8 leaves the other
# program's own key state as its messages left it, with Alt down, when it is in front again, so
# the Ctrl+V sent there reads as Ctrl+Alt+V, which types no ^V for its text box to paste on (a
# stray Shift still gives ^V). A key-up of Alt sent before the paste, or a look at that program's
# key state through AttachThreadInput, which resets it, makes the paste arrive every time.
SLOT_FILE = ("[DATA]\r\nK0=Cfirst\r\nK1=Csecond\r\nK2=Cthird\r\n"
             "[KEYS]\r\nShow=Ctrl+Shift+F9\r\n").encode("cp932")
DESKTOP_KEY = "ctrl+shift+F9"


class DesktopKeyTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.desk = wh.dt.Desktop(tray=False)
        try:
            cls.harumo = HarumoOnWineDesktop(cls.desk, SLOT_FILE)
            cls.desk._xdotool("windowfocus", "--sync", cls.harumo.window)
        except BaseException:
            cls.desk.stop()
            raise
        # The peer watches the foreground; notepad, started after it, comes in front of it.
        cls.peer = cls.harumo.put_other_program_in_front(600, 100)
        cls.notepad = cls.harumo.start_in_prefix(["notepad"], "notepad")
        cls.notepad_title = wh.dt.wait_until(cls.notepad_in_front, "notepad in front",
                                             wh.STARTUP_TIMEOUT)

    @classmethod
    def tearDownClass(cls):
        cls.notepad.kill()
        cls.peer.kill()
        cls.harumo.stop()
        cls.desk.stop()


    @classmethod
    def notepad_in_front(cls):
        title = cls.harumo.foreground(cls.peer)
        return title if title not in (None, "", wh.FOCUS_PEER_TITLE) and \
            not title.startswith("ハルモ") else None

    def foreground(self):
        return self.harumo.foreground(self.peer)

    def clipboard(self):
        return self.harumo.windows_clipboard()["text"]

    def harumo_in_front(self):
        return (self.foreground() or "").startswith("ハルモ")

    def summon(self):
        self.desk.key(DESKTOP_KEY)
        wh.dt.wait_until(self.harumo_in_front, "the desktop key to bring harumo in front")

    @classmethod
    def ask_focus_peer(cls, *arguments):
        program = os.path.join(os.path.dirname(wh._options.peer), "focus_peer.exe")
        return wh.subprocess.run([wh.RUNNER, program, *arguments],
                                 env={**cls.desk.env, **cls.harumo.env}, capture_output=True,
                                 text=True, timeout=60).stdout

    @classmethod
    def notepad_text(cls):
        shown = cls.ask_focus_peer("text", cls.notepad_title)
        return bytes.fromhex(shown.split("=", 1)[1].strip()) if shown.startswith("text=") else None

    def previews(self):
        """The last lines of the tooltips on the screen: a slot's tooltip ends with its text."""
        return [bytes.fromhex(line.split("=", 1)[1].strip()).decode().split("\r\n")[-1]
                for line in self.ask_focus_peer("tips").splitlines() if line.startswith("tip=")]

    def choose(self, *keys, text):
        self.summon()
        self.desk.key(*keys)
        wh.dt.wait_until(lambda: self.foreground() == self.notepad_title,
                         f"{keys}: notepad back in front")
        # The clipboard is looked at once the paste is done: a look holds it open, and a paste
        # meanwhile would find it shut.
        wh.dt.wait_until(lambda: (self.notepad_text() or b"").endswith(text),
                         f"{keys}: {text!r} pasted into notepad, which holds "
                         f"{self.notepad_text()!r}")
        self.assertEqual(self.clipboard(), text)

    def test_1_down_and_return_choose_a_slot(self):
        # The key works once harumo has started, which nothing else on this desktop shows.
        def brought():
            if self.harumo_in_front():
                return True
            self.desk.key(DESKTOP_KEY)
            return False
        wh.dt.wait_until(brought, "harumo's start", wh.STARTUP_TIMEOUT, step=2.0)
        self.desk.key("Escape")
        wh.dt.wait_until(lambda: self.foreground() == self.notepad_title, "notepad back in front")
        self.choose("Down", "Return", text=b"second")

    def test_2_a_digit_chooses_a_slot(self):
        self.choose("3", text=b"third")

    def test_3_escape_sends_the_window_back(self):
        # The slot chosen last has the focus, and its preview shows; it follows the focus.
        self.summon()
        wh.dt.wait_until(lambda: self.previews() == ["third"], "slot 3's preview", step=0.5)
        self.desk.key("Up")
        wh.dt.wait_until(lambda: self.previews() == ["second"], "slot 2's preview", step=0.5)
        self.desk.key("Escape")
        wh.dt.wait_until(lambda: self.foreground() == self.notepad_title, "notepad back in front")
        wh.dt.wait_until(lambda: self.previews() == [], "the preview to go", step=0.5)


if __name__ == "__main__":
    wh.main()
