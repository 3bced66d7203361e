"""harumo.exe under Wine on a throwaway desktop (tests/e2e/desktop.py): a private copy of the
program in a folder of its own, a Wine prefix of its own cloned from the build directory's
template, and the places of its controls on the screen."""

import argparse
import os
import shutil
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))

import desktop as dt  # noqa: E402
import harumo_layout as layout  # noqa: E402

START_TITLE = "ハルモ Ver.1.0"
RUNNER = os.path.join(HERE, "run_in_wine.sh")
STARTUP_TIMEOUT = 60.0
FOCUS_PEER_TITLE = "focus peer"  # the window of tests/wine/focus_peer.exe

GREY = (0xE0, 0xE0, 0xE0)
RED = (0xFF, 0x00, 0x00)
GREEN = (0x80, 0xFF, 0x80)

_options = argparse.Namespace(exe=None, build=None, peer=None)


def main():
    """Runs the unittest cases of the calling script: --exe harumo.exe --build <build dir>."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--build", required=True)
    parser.add_argument("--peer", help="clipboard_peer.exe")
    known, rest = parser.parse_known_args()
    _options.exe = os.path.abspath(known.exe)
    _options.build = os.path.abspath(known.build)
    _options.peer = known.peer and os.path.abspath(known.peer)
    unittest.main(argv=[sys.argv[0], *rest], verbosity=2)


def windows_path(path):
    """A host path as Windows programs under Wine see it, on drive Z:."""
    return "Z:" + path.replace("/", "\\")


class Harumo:
    """One run of the program. folder: the name of the folder that holds the exe;
    date_ini: bytes of a slot file to put beside it first; prepare: called with this object
    before the program starts; at_start: called with this object once it has started, before its
    window is looked for (to answer a question it asks first); dpi: the screen's DPI that Wine
    is set to."""

    def __init__(self, desk, folder="harumo", date_ini=None, prepare=None, dpi=96,
                 at_start=None, arguments=(), others=()):
        self.desk = desk
        self.folder = os.path.join(desk.workdir, folder)
        self.exe = dt.copy_program(_options.exe, self.folder)
        self.slot_file = os.path.join(self.folder, "date.ini")
        if date_ini is not None:
            with open(self.slot_file, "wb") as file:
                file.write(date_ini)
        # Beside the template, so that its hard-linked clone stays on one file system.
        self.prefix = os.path.join(_options.build, "wine", "e2e-" + os.path.basename(desk.workdir))
        self.env = {"HARUMO_BUILD_DIR": _options.build, "WINEPREFIX": self.prefix}
        self.dpi = dpi
        if dpi != 96:
            self.run_in_prefix(["reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels",
                                "/t", "REG_DWORD", "/d", str(dpi), "/f"])
        if prepare is not None:
            prepare(self)
        self.process = desk.start([RUNNER, self.exe, *arguments], cwd=self.folder,
                                  extra_env=self.env, log_name="harumo")
        try:
            if at_start is not None:
                at_start(self)
            # others: the windows of programs that run already, which this one is not.
            self.window = dt.wait_until(
                lambda: [window for window in desk.find_windows(name="^" + START_TITLE + "$")
                         if window not in others], "the window", STARTUP_TIMEOUT)[0]
            dt.wait_until(lambda: self.back_colour("ComC", 19) in (GREY, RED, GREEN),
                          "the rows to be painted", timeout=STARTUP_TIMEOUT)
        except BaseException:
            self.stop()
            raise

    def run_in_prefix(self, argv):
        subprocess.run([RUNNER, *argv], env={**self.desk.env, **self.env}, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)

    def start_in_prefix(self, argv, log_name):
        """Another Windows program in the same Wine prefix, so on the same Windows desktop."""
        return self.desk.start([RUNNER, *argv], cwd=self.folder, extra_env=self.env,
                               log_name=log_name)

    def hold_clipboard(self, milliseconds):
        """Another Windows program keeps the clipboard open; returns it once it holds it."""
        holder = self.start_in_prefix([_options.peer, "hold", str(milliseconds)],
                                      "clipboard_peer")
        dt.wait_until(lambda: "held" in self.desk.output(holder, "out"),
                      "the other program to hold the clipboard")
        return holder

    def hold_slot_file(self, milliseconds):
        """Another Windows program opens date.ini sharing nothing, as an editor that locks its
        file does, for that long; returns it once it holds the file. Its end lets go too."""
        return self.hold_file(self.slot_file, milliseconds)[0]

    def hold_file(self, path, milliseconds):
        """Another Windows program holds the file at path, sharing nothing, for that long;
        returns it and its Windows process number once it holds the file."""
        program = os.path.join(_options.build, "tests", "wine", "file_holder.exe")
        holder = self.start_in_prefix([program, windows_path(path), str(milliseconds)],
                                      "file_holder")
        dt.wait_until(lambda: "held" in self.desk.output(holder, "out"),
                      "the other program to hold " + os.path.basename(path),
                      timeout=STARTUP_TIMEOUT)
        words = self.desk.output(holder, "out").split()
        return holder, int(words[words.index("held") + 1])

    def put_other_program_in_front(self, left, top):
        """Another Windows program opens a window at that place on the screen and takes the
        foreground; returns it once it has it. foreground() then follows what is in front."""
        program = os.path.join(os.path.dirname(_options.peer), "focus_peer.exe")
        peer = self.start_in_prefix([program, str(left), str(top)], "focus_peer")
        try:
            dt.wait_until(lambda: self.foreground(peer) == FOCUS_PEER_TITLE,
                          "the other program in front", STARTUP_TIMEOUT)
        except BaseException:
            peer.kill()
            peer.wait()
            raise
        return peer

    def foreground(self, peer):
        """The title of the foreground window, as that other program last saw it."""
        lines = [line for line in self.desk.output(peer, "out").splitlines()
                 if line.startswith("foreground=")]
        return lines[-1].split("=", 1)[1] if lines else None

    def windows_clipboard(self):
        """What a Windows program reads from the clipboard: {"text": CF_TEXT bytes,
        "unicode": CF_UNICODETEXT as a str}."""
        shown = subprocess.run([RUNNER, _options.peer, "show"], env={**self.desk.env, **self.env},
                               capture_output=True, text=True, check=True, timeout=60).stdout
        formats = dict(line.split("=", 1) for line in shown.splitlines() if "=" in line)
        return {"text": bytes.fromhex(formats["text"]),
                "unicode": bytes.fromhex(formats["unicode"]).decode("utf-16-le")}

    def dialog_buttons(self):
        """The visible buttons of the dialogs on the screen, as Windows programs see them: a list
        of (caption, (left, top, right, bottom) on the screen)."""
        program = os.path.join(os.path.dirname(_options.peer), "focus_peer.exe")
        shown = subprocess.run([RUNNER, program, "buttons"], env={**self.desk.env, **self.env},
                               capture_output=True, text=True, check=True, timeout=60).stdout
        buttons = []
        for line in shown.splitlines():
            if line.startswith("button="):
                caption, *place = line.split("=", 1)[1].split()
                buttons.append((bytes.fromhex(caption).decode(), tuple(map(int, place))))
        return buttons

    def press_button(self, caption):
        """Clicks the button of a dialog on the screen that bears that caption."""
        places = [place for shown, place in self.dialog_buttons() if shown == caption]
        if len(places) != 1:
            raise AssertionError(f"{len(places)} buttons {caption!r} on the screen")
        left, top, right, bottom = places[0]
        self.click_at(((left + right) // 2, (top + bottom) // 2))

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        subprocess.run(["wineserver", "-k"], env={**self.desk.env, **self.env},
                       stderr=subprocess.DEVNULL, check=False)
        subprocess.run(["wineserver", "-w"], env={**self.desk.env, **self.env},
                       stderr=subprocess.DEVNULL, check=False, timeout=30)
        shutil.rmtree(self.prefix, ignore_errors=True)

    # -- where things are ------------------------------------------------------------------------

    def scaled(self, place):
        """A place in pixels at 96 DPI, in pixels at the program's DPI, rounded as MulDiv does."""
        return tuple((2 * v * self.dpi + 96) // 192 for v in place)

    def client_size(self):
        return self.scaled(layout.CLIENT)[2:]

    def client_origin(self):
        """The client area's top-left corner on the screen: Wine draws the frame itself, with
        equal borders left, right and below."""
        x, y, width, height = self.desk.geometry(self.window)
        client_width, client_height = self.client_size()
        border = (width - client_width) // 2
        return x + border, y + height - client_height - border

    def place_of(self, kind, row=0):
        if kind in ("Command2", "Text2"):
            return self.scaled(layout.COMMAND2 if kind == "Command2" else layout.TEXT2)
        # The program scales the row container and the button inside it each on its own; ComC
        # sits at the container's corner.
        frame_left, frame_top, _, _ = layout.button("ComC", row)
        left, top, width, height = layout.button(kind, row)
        frame = self.scaled((frame_left, frame_top))
        inner = self.scaled((left - frame_left, top - frame_top, width, height))
        return frame[0] + inner[0], frame[1] + inner[1], inner[2], inner[3]

    def on_screen(self, point):
        left, top = self.client_origin()
        return left + point[0], top + point[1]

    def button_centre(self, kind, row=0):
        return self.on_screen(layout.centre(self.place_of(kind, row)))

    def tray_icon_centre(self):
        icons = self.desk.tray_icons()
        if len(icons) != 1:
            return None
        _, x, y, width, height = icons[0]
        return x + width // 2, y + height // 2

    def client_image(self):
        return _ClientImage(self.desk.capture(self.window), self.client_origin(),
                            self.desk.geometry(self.window))

    def button_pixels(self, kind, row):
        """The pixels well inside a button, clear of its edges and of its neighbours."""
        left, top, width, height = layout.inside(self.place_of(kind, row))
        image = self.client_image()
        return [image.pixel(left + i, top + j) for j in range(height) for i in range(width)]

    def back_colour(self, kind, row):
        pixels = self.button_pixels(kind, row)
        return max(set(pixels), key=pixels.count)

    def row_colours(self, row):
        return [self.back_colour(kind, row) for kind in ("ComC", "Command1", "ComP")]

    def caption_colours(self, kind, row):
        """The colours of the caption's strokes: what is neither the back colour nor a blend
        into it."""
        back = self.back_colour(kind, row)
        return {p for p in self.button_pixels(kind, row)
                if sum(abs(a - b) for a, b in zip(p, back)) > 160}

    # -- what a hand does ------------------------------------------------------------------------

    def click(self, kind, row=0, button=1):
        self.click_at(self.button_centre(kind, row), button)

    def click_at(self, point, button=1):
        # desktop.click's synchronous move waits in vain when the pointer is already there.
        self.desk.pointer_rest(*point, steps=1)
        subprocess.run(["xdotool", "click", str(button)], env=self.desk.env, check=True)

    def press_in(self, window, key):
        """Gives a window of the program the keyboard focus and presses a key there."""
        subprocess.run(["xdotool", "windowfocus", "--sync", str(window)], env=self.desk.env,
                       check=True)
        self.desk.key(key)

    def hover(self, kind, row=0):
        self.desk.pointer_rest(*self.button_centre(kind, row))

    def title(self):
        return self.desk.title(self.window)

    def window_property(self, name):
        """xprop's account of one property of the window, as text."""
        return subprocess.run(["xprop", "-id", str(self.window), name], env=self.desk.env,
                              capture_output=True, text=True, check=True).stdout

    def wait_title(self, title):
        return dt.wait_until(lambda: self.title() == title, f"the title {title!r}")

    def close_and_wait(self, timeout=30.0):
        self.desk.close_window(self.window)
        dt.wait_until(lambda: self.process.poll() is not None, "the program to end", timeout)
        return self.process.returncode

    def read_slot_file(self):
        with open(self.slot_file, "rb") as file:
            return file.read()


class _ClientImage:
    def __init__(self, image, origin, geometry):
        self._image = image
        self._dx = origin[0] - geometry[0]
        self._dy = origin[1] - geometry[1]

    def pixel(self, x, y):
        return self._image.pixel(x + self._dx, y + self._dy)


class HarumoCase(unittest.TestCase):
    """A desktop with a tray, and one run of the program for the whole class."""

    tray = True
    folder = "harumo"
    date_ini = None
    dpi = 96

    @classmethod
    def prepare(cls, harumo):
        """Hook: readies the program's folder or prefix before the program starts."""

    at_start = None  # a classmethod, when a case must answer something before the window shows

    @classmethod
    def setUpClass(cls):
        cls.desk = dt.Desktop(tray=cls.tray)
        try:
            cls.harumo = Harumo(cls.desk, folder=cls.folder, date_ini=cls.date_ini,
                                prepare=cls.prepare, dpi=cls.dpi, at_start=cls.at_start)
        except BaseException:
            cls.desk.stop()
            raise

    @classmethod
    def tearDownClass(cls):
        cls.harumo.stop()
        cls.desk.stop()
