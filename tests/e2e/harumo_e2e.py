"""harumo as a person uses it: the real program on its own Xvfb desktop with a tray, driven by
the pointer, the real clipboard and the close box. One case per run:

    harumo_e2e.py <harumo executable> <screenshot folder> <case>
"""

import importlib
import os
import signal
import sys
import tempfile
import time

import harumo_layout as layout
from desktop import START_TIMEOUT, Desktop, DesktopError, copy_program, wait_until

START_TITLE = "ハルモ Ver.1.0"
HINTS = {
    "ComP": "データを貼り付ける",
    "Command1": "データを取得する",
    "ComC": "色を変える (ロックor非ロック)",
    "Command2": "タスクトレイへ移動",
}
GREY = (224, 224, 224)
RED = (255, 0, 0)
GREEN = (128, 255, 128)
ROW_BUTTONS = ("ComC", "Command1", "ComP")
NOBODY = 65534


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def read_slot_file(path):
    """The DATA section of a slot file as {key: value}, in the file's order."""
    values = {}
    section = "DATA"  # a file written by hand may begin with the keys
    with open(path, "rb") as file:
        for raw in file.read().decode("utf-8").splitlines():
            if raw.startswith("["):
                section = raw.strip("[]")
            elif "=" in raw and section == "DATA":
                key, value = raw.split("=", 1)
                values[key] = value
    return values


def write_slot_file(path, values):
    with open(path, "wb") as file:
        file.write(b"[DATA]\r\n")
        for key, value in values.items():
            file.write(f"{key}={value}\r\n".encode("utf-8"))


class Harumo:
    """One run of the program from its own folder, where it keeps date.ini."""

    def __init__(self, desktop, executable, folder, user=None, home=None, extra_env=None,
                 slot_file=None):
        self.desktop = desktop
        self.folder = folder
        self.slot_file = slot_file or os.path.join(folder, "date.ini")
        self.program = copy_program(executable, folder)
        extra_env = dict(extra_env or {})
        if home:
            extra_env.update({"HOME": home, "XDG_DATA_HOME": ""})
        arguments = ["--file", slot_file] if slot_file else []
        self.process = desktop.start([self.program] + arguments, cwd=folder, user=user,
                                     extra_env=extra_env, log_name="harumo")
        # By class, not title: a pointer that happens to rest where the window appears puts a
        # hint into the title before anyone looks.
        self.window = desktop.wait_window(cls="^harumo$", pid=self.process.pid,
                                          timeout=START_TIMEOUT)
        # Mapped is not yet painted.
        wait_until(lambda: self.capture().pixel(2, 2) != (0, 0, 0), "the window's first paint",
                   START_TIMEOUT)

    # -- where things are -----------------------------------------------------------------------

    @property
    def origin(self):
        """Where the window is now: a window manager may still be placing it."""
        left, top, _, _ = self.desktop.geometry(self.window)
        return left, top

    def at(self, place):
        x, y = layout.centre(place)
        left, top = self.origin
        return left + x, top + y

    def place(self, kind, row=0):
        if kind == "Command2":
            return layout.COMMAND2
        if kind == "Text2":
            return layout.TEXT2
        return layout.button(kind, row)

    # -- hands ------------------------------------------------------------------------------------

    def click(self, kind, row=0, button=1):
        self.desktop.click(*self.at(self.place(kind, row)), button=button)

    def hover(self, kind, row=0):
        x, y = self.at(self.place(kind, row))
        self.desktop.move(x, y)
        self.desktop.move(x + 1, y)

    def title(self):
        return self.desktop.title(self.window)

    def wait_title(self, text):
        wait_until(lambda: self.title() == text, f"the title {text!r}, still {self.title()!r}")

    def settle(self):
        """Returns once every earlier pointer event has been handled: events are handled in
        order, and a hover over another kind of button shows in the title."""
        kind = "Command2" if self.title() != HINTS["Command2"] else "ComC"
        self.hover(kind, 19)
        self.wait_title(HINTS[kind])

    # -- what the eye sees ------------------------------------------------------------------------

    def capture(self):
        return self.desktop.capture(self.window)

    def colours(self, kind, row, image=None):
        image = image or self.capture()
        return image.region(*layout.inside(self.place(kind, row)))

    def row_backs(self, row, image=None):
        """The back colours of a row's three buttons (their captions aside)."""
        image = image or self.capture()
        backs = set()
        for kind in ROW_BUTTONS:
            left, top, width, height = self.place(kind, row)
            backs.add(image.pixel(left + 1, top + height // 2))
        return backs

    def row_colour(self, row, image=None):
        """The one back colour of a row's three buttons (their captions aside)."""
        backs = self.row_backs(row, image)
        check(len(backs) == 1, f"row {row} buttons differ in colour: {backs}")
        return backs.pop()

    def wait_row_colour(self, row, colour):
        # A window shown again is painted a moment later, and may be caught half painted.
        wait_until(lambda: self.row_backs(row) == {colour}, f"row {row} in {colour}")

    def has_caption(self, kind, row, image=None):
        return len(self.colours(kind, row, image)) > 1

    def caption_contrast(self, kind, row, image=None):
        """How far the caption's strongest pixel stands out from the back colour, as a contrast
        ratio of relative luminance (1 is invisible, 21 black on white)."""
        image = image or self.capture()
        back = self.row_colour(row, image)
        return max(contrast(back, pixel) for pixel in self.colours(kind, row, image))

    def paste_enabled(self, row, image=None):
        """An enabled P is drawn in black, a disabled one in grey on the same colour."""
        return (0, 0, 0) in self.colours("ComP", row, image)

    # -- the way out ------------------------------------------------------------------------------

    def close_box(self):
        self.desktop.close_window(self.window)

    def wait_exit(self, timeout=15):
        code = self.process.wait(timeout=timeout)
        return code

    def slots(self):
        return read_slot_file(self.slot_file)


def luminance(colour):
    def linear(channel):
        value = channel / 255
        return value / 12.92 if value <= 0.04045 else ((value + 0.055) / 1.055) ** 2.4
    red, green, blue = map(linear, colour)
    return 0.2126 * red + 0.7152 * green + 0.0722 * blue


def contrast(one, other):
    light, dark = sorted((luminance(one), luminance(other)), reverse=True)
    return (light + 0.05) / (dark + 0.05)


def all_keys(values):
    return [f"K{n}" for n in range(20)] == list(values)


# ---- cases ---------------------------------------------------------------------------------------

def case_first_start(ctx):
    """No slot file: twenty grey rows, the start title, a tool window above the others; the close
    box writes all twenty keys."""
    with ctx.desktop() as desktop:
        harumo = ctx.start(desktop)
        _, _, width, height = desktop.geometry(harumo.window)
        check((width, height) == (183, 386), f"client area {width}x{height}")
        check(harumo.title() == START_TITLE, f"title {harumo.title()!r}")
        state = desktop.wm_state(harumo.window)
        check({"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_ABOVE"} <= state, f"state {state}")
        image = harumo.capture()
        for row in range(20):
            check(harumo.row_colour(row, image) == GREY, f"row {row} not grey")
            check(harumo.paste_enabled(row, image), f"row {row} paste disabled")
            check(harumo.has_caption("ComC", row, image), f"row {row} lock button blank")
            check(not harumo.has_caption("Command1", row, image), f"row {row} has a label")
        harumo.close_box()
        check(harumo.wait_exit() == 0, "exit code")
        values = harumo.slots()
        check(all_keys(values) and set(values.values()) == {"C"}, f"slot file {values}")


def case_restart_keeps_slots(ctx):
    """Slots, labels and lock colours come back from the file, and go back to it unchanged."""
    stored = {f"K{n}": "C" for n in range(20)}
    stored.update({"K0": "Cクリップボードの隣に二十の断片", "K2": "Rlocked@[CRLF]red",
                   "K5": "G日本語のテキスト", "K7": "Cplain text that is long enough"})
    with ctx.desktop() as desktop:
        folder = ctx.folder("program")
        write_slot_file(os.path.join(folder, "date.ini"), stored)
        harumo = ctx.start(desktop, folder)
        image = harumo.capture()
        expected = {0: GREY, 2: RED, 5: GREEN, 7: GREY, 8: GREY}
        for row, colour in expected.items():
            check(harumo.row_colour(row, image) == colour, f"row {row} colour")
            check(harumo.paste_enabled(row, image) == (colour == GREY), f"row {row} paste")
            check(harumo.has_caption("Command1", row, image) == (row != 8), f"row {row} label")
        harumo.close_box()
        check(harumo.wait_exit() == 0, "exit code")
        check(harumo.slots() == stored, f"slot file {harumo.slots()}")


def case_stays_on_top(ctx):
    """Under a window manager the window stays above another that is raised over it, also after
    a trip into the tray; its title bar shows the title."""
    stored = {f"K{n}": "C" for n in range(20)}
    stored.update({"K0": "Cクリップボードの隣に二十の断片", "K2": "Rlocked@[CRLF]red",
                   "K5": "G日本語のテキスト", "K7": "Cplain text that is long enough"})
    with ctx.desktop(window_manager=True) as desktop:
        folder = ctx.folder("program")
        write_slot_file(os.path.join(folder, "date.ini"), stored)
        harumo = ctx.start(desktop, folder)
        frame = desktop.frame(harumo.window)
        check(frame != harumo.window, "no window manager frame")
        ctx.screenshot(desktop, frame)
        x, y, width, height = desktop.geometry(frame)
        other = desktop.start(["xclock", "-geometry", f"{width + 80}x{height + 80}+{x}+{y}"])
        clock = desktop.wait_window(pid=other.pid, timeout=START_TIMEOUT)
        for trip in ("before", "after"):
            desktop.activate(clock)
            harumo.settle()
            check(on_screen_colour(desktop, harumo, 2) == RED, f"covered {trip} the tray")
            hide_into_tray(harumo, desktop)
            _, ix, iy, iw, ih = desktop.tray_icons()[0]
            desktop.pointer_rest(ix + iw // 2, iy + ih // 2)
            wait_until(lambda: desktop.viewable(harumo.window), "the window to come back")
            # The window manager forgets a hidden window's states; they must come back with it.
            wait_until(lambda: {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_ABOVE"}
                       <= desktop.wm_state(harumo.window), "no taskbar button, above the others")
        harumo.close_box()
        check(harumo.wait_exit() == 0, "exit code")


def on_screen_colour(desktop, harumo, row):
    left, top, _, height = layout.button("ComC", row)
    x, y = harumo.origin
    return desktop.capture_screen().pixel(x + left + 1, y + top + height // 2)


def case_lock_cycle(ctx):
    """Each press moves grey -> red -> green -> grey, colouring all three buttons; a locked row's
    P takes nothing, its copy button still copies."""
    with ctx.desktop() as desktop:
        harumo = ctx.start(desktop)
        desktop.clipboard_put("first".encode())
        harumo.click("ComP", 3)
        wait_until(lambda: harumo.has_caption("Command1", 3), "row 3 to show its label")
        desktop.clipboard_put("second".encode())
        for colour in (RED, GREEN):
            harumo.click("ComC", 3)
            harumo.wait_row_colour(3, colour)
            check(not harumo.paste_enabled(3), "a locked row's P is enabled")
            readable = harumo.caption_contrast("ComP", 3)
            check(readable >= 3, f"a locked row's P stands out only {readable:.2f}:1")
            harumo.click("ComP", 3)
            harumo.settle()
            desktop.clipboard_put("third".encode())
            harumo.click("Command1", 3)
            wait_until(lambda: desktop.clipboard_get() == b"first", "the locked row's copy")
            desktop.clipboard_put("second".encode())
        harumo.click("ComC", 3)
        harumo.wait_row_colour(3, GREY)
        check(harumo.paste_enabled(3), "P still disabled after the cycle")
        harumo.click("ComC", 4)
        harumo.wait_row_colour(4, RED)
        harumo.close_box()
        check(harumo.wait_exit() == 0, "exit code")
        values = harumo.slots()
        check(values["K3"] == "Cfirst" and values["K4"] == "R", f"slot file {values}")


def case_copy_and_paste(ctx):
    """The exact bytes travel both ways, line breaks and Japanese included; copying an empty slot
    leaves an empty text on the clipboard, which empties the slot it is pasted into."""
    text = "日本語の一行目\r\nsecond line\tand a tab"
    with ctx.desktop() as desktop:
        harumo = ctx.start(desktop)
        desktop.clipboard_put(text.encode())
        harumo.click("ComP", 0)
        wait_until(lambda: harumo.has_caption("Command1", 0), "row 0 to show its label")
        desktop.clipboard_put(b"something else")
        harumo.click("Command1", 0)
        wait_until(lambda: desktop.clipboard_get() == text.encode(), "the slot's text copied")
        harumo.click("ComP", 1)
        harumo.settle()
        # Text offered under one name only, and in Latin-1 where the name says so.
        for row, target, data in ((3, "text/plain;charset=utf-8", "ハルモ".encode()),
                                  (4, "STRING", "café".encode("latin-1"))):
            desktop.clipboard_put(data, target=target)
            harumo.click("ComP", row)
            wait_until(lambda: harumo.has_caption("Command1", row), f"row {row} from {target}")
        # The copy takes the clipboard straight from its owner: a moment without any owner is
        # when a clipboard manager steps in with its own last text.
        before = desktop.clipboard_owner()
        owners = desktop.watch_clipboard_owners()
        harumo.click("Command1", 2)
        wait_until(lambda: owners() and owners()[-1] not in (0, before), "harumo to own it")
        check(0 not in owners(), f"the clipboard went without an owner: {owners()}")
        check(desktop.clipboard_get() in (None, b""), "text from an empty slot")
        harumo.click("ComP", 0)
        wait_until(lambda: not harumo.has_caption("Command1", 0), "row 0 emptied")
        harumo.close_box()
        check(harumo.wait_exit() == 0, "exit code")
        values = harumo.slots()
        check(values["K0"] == "C" and values["K1"] == "C日本語の一行目@[CRLF]second line\tand a tab",
              f"slot file {values}")
        check(values["K3"] == "Cハルモ" and values["K4"] == "Ccafé", f"slot file {values}")


def case_large_text(ctx):
    """Eight megabytes go into a slot and back out through the real clipboard intact."""
    text = ("ハルモ large text line 0123456789\n" * 200000).encode()
    with ctx.desktop() as desktop:
        harumo = ctx.start(desktop)
        desktop.clipboard_put(text)
        harumo.click("ComP", 0)
        harumo.click("Command1", 0)
        wait_until(lambda: desktop.clipboard_owner() != 0 and harumo.has_caption("Command1", 0),
                   "the paste", timeout=60)
        wait_until(lambda: desktop.clipboard_get(timeout=60) == text, "the large text copied",
                   timeout=60)
        harumo.settle()
        harumo.close_box()
        check(harumo.wait_exit(timeout=60) == 0, "exit code")


def case_silent_clipboard_owner(ctx):
    """An owner that never answers must not cost the user the slot's text; a beep says the
    paste did not happen."""
    with ctx.desktop() as desktop:
        harumo = ctx.start(desktop)
        desktop.watch_bells()
        desktop.clipboard_put(b"keep me")
        harumo.click("ComP", 6)
        wait_until(lambda: harumo.has_caption("Command1", 6), "row 6 to show its label")
        check(desktop.bells() == 0, "a paste that worked beeped")
        desktop.hold_clipboard_silently()
        began = time.monotonic()
        harumo.click("ComP", 6)
        # The window answers while it waits: a hint still shows in its title.
        harumo.settle()
        wait_until(lambda: desktop.bells() == 1, "the bell of a paste given up", timeout=10)
        waited = time.monotonic() - began
        check(4.5 < waited < 6.5, f"gave up after {waited:.1f} s")
        check(harumo.has_caption("Command1", 6), "the slot was emptied")
        harumo.close_box()
        check(harumo.wait_exit() == 0, "exit code")
        check(harumo.slots()["K6"] == "Ckeep me", f"slot file {harumo.slots()}")


def case_hover_hints(ctx):
    """Each kind of button names itself in the title; the background and the scratch box leave
    the title as it is."""
    with ctx.desktop() as desktop:
        harumo = ctx.start(desktop)
        harumo.hover("Text2")
        check(harumo.title() == START_TITLE, "the scratch box changed the title")
        for kind, row in (("ComP", 3), ("ComP", 7), ("Command1", 0), ("ComC", 19),
                          ("Command2", 0), ("ComP", 12)):
            harumo.hover(kind, row)
            harumo.wait_title(HINTS[kind])
        harumo.hover("Text2")
        harumo.click("ComC", 1)  # a click on a lock button also passes over it
        harumo.hover("Text2")
        harumo.wait_row_colour(1, RED)
        harumo.hover("ComP", 1)  # disabled: it takes no pointer events, so no hint
        harumo.hover("Text2")
        check(harumo.title() == HINTS["ComC"], f"title {harumo.title()!r}")


def hide_into_tray(harumo, desktop):
    harumo.click("Command2")
    wait_until(lambda: not desktop.viewable(harumo.window), "the window to hide")
    return wait_until(desktop.tray_icons, "the tray icon")[0]


def case_tray_hover_restores(ctx):
    """The pointer passing over the tray icon, or resting on it, brings the window back as it
    was and removes the icon; the window is still above the others."""
    with ctx.desktop() as desktop:
        harumo = ctx.start(desktop)
        harumo.click("ComC", 2)
        harumo.wait_row_colour(2, RED)
        for how in ("passing", "resting", "passing"):
            _, x, y, width, height = hide_into_tray(harumo, desktop)
            # By the window itself: its title shows the tray button's hint by now.
            check(harumo.window not in desktop.find_windows(pid=harumo.process.pid),
                  "a hidden window is still listed")
            if how == "passing":
                time.sleep(0.5)  # no hand reaches an icon the instant it appears
                desktop.pass_over(x, y, width, height)
            else:
                desktop.pointer_rest(x + width // 2, y + height // 2)
            wait_until(lambda: desktop.viewable(harumo.window), f"the window back by {how}")
            wait_until(lambda: desktop.tray_icons() == [], "the icon to go")
            desktop.move(0, 0)
        harumo.wait_row_colour(2, RED)
        state = desktop.wm_state(harumo.window)
        check({"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_ABOVE"} <= state, f"state {state}")
        harumo.close_box()
        check(harumo.wait_exit() == 0, "exit code")


def case_tray_click_restores(ctx):
    """The left or middle button, a double click or the wheel on the icon brings the window
    back, without the program falling over the icon it removes; the right button opens the
    icon's menu instead (case_tray_menu_shows_and_quits)."""
    with ctx.desktop() as desktop:
        harumo = ctx.start(desktop)
        for button, repeat in ((1, 1), (2, 1), (1, 2), (4, 1)):
            _, x, y, width, height = hide_into_tray(harumo, desktop)
            desktop.click(x + width // 2, y + height // 2, button=button, repeat=repeat)
            wait_until(lambda: desktop.viewable(harumo.window), f"restore by button {button}")
            wait_until(lambda: desktop.tray_icons() == [], "the icon to go")
        harumo.close_box()
        check(harumo.wait_exit() == 0, "exit code")


def case_no_tray_keeps_window(ctx):
    """Without a tray, hiding would strand the window: it stays."""
    with ctx.desktop(tray=False) as desktop:
        harumo = ctx.start(desktop)
        harumo.click("Command2")
        harumo.settle()
        check(desktop.viewable(harumo.window), "the window hid without a tray")
        harumo.close_box()
        check(harumo.wait_exit() == 0, "exit code")


def case_quit_signals_save(ctx):
    """SIGTERM, SIGINT and SIGHUP save the slots, shown or hidden in the tray."""
    with ctx.desktop() as desktop:
        for row, (number, hidden) in enumerate(
                ((signal.SIGTERM, True), (signal.SIGINT, False), (signal.SIGHUP, False))):
            harumo = ctx.start(desktop, ctx.folder(f"program-{number}"))
            harumo.click("ComC", row)
            harumo.wait_row_colour(row, RED)
            if hidden:
                hide_into_tray(harumo, desktop)
            harumo.process.send_signal(number)
            check(harumo.wait_exit() == 0, f"exit code after signal {number}")
            values = harumo.slots()
            check(all_keys(values) and values[f"K{row}"] == "R", f"slot file {values}")
            wait_until(lambda: desktop.tray_icons() == [], "the icon to go")


def case_display_lost_saves(ctx):
    """A display that goes away, as when an X session ends without a session manager, ends the
    program; the slots are saved on the way out."""
    desktop = ctx.desktop()
    try:
        harumo = ctx.start(desktop)
        harumo.click("ComC", 0)
        harumo.wait_row_colour(0, RED)
        hide_into_tray(harumo, desktop)
        desktop.kill_display()
        harumo.wait_exit()
        values = harumo.slots()
        check(all_keys(values) and values["K0"] == "R", f"slot file {values}")
    finally:
        desktop.stop()


def case_failed_save_asks(ctx):
    """A save that fails tells the user the file and the reason, and does what they choose:
    keep running, try again, or quit without saving; a signal while it asks ends the program
    with the reason on standard error. Run as an unprivileged user, for whom a folder can be
    read-only: here the program's folder and the home it would fall back to."""
    with ctx.desktop() as desktop:
        for choice in ("keep running", "try again", "quit without saving", "signal"):
            name = choice.replace(" ", "-")
            home = ctx.folder(f"home-{name}")
            harumo = ctx.start(desktop, ctx.folder(f"program-{name}"), user=NOBODY, home=home)
            data_folder = os.path.join(home, ".local", "share", "harumo")
            harumo.click("ComC", 0)
            harumo.wait_row_colour(0, RED)
            harumo.close_box()
            dialog = desktop.wait_window(name="cannot save", pid=harumo.process.pid)
            if choice == "keep running":
                desktop.key("Escape")
                wait_until(lambda: not desktop.viewable(dialog), "the dialog to go")
                check(harumo.process.poll() is None, "the program ended")
                make_writable(data_folder)
                harumo.close_box()
            elif choice == "try again":
                make_writable(data_folder)
                desktop.key("Return")
            elif choice == "quit without saving":
                desktop.key("alt+q")
            else:
                harumo.process.send_signal(signal.SIGTERM)
            check(harumo.wait_exit() == 0, f"exit code after {choice}")
            if choice == "signal":
                err = desktop.output(harumo.process)
                check(data_folder in err, f"standard error: {err!r}")
            slot_file = os.path.join(data_folder, "date.ini")
            saved = os.path.exists(slot_file)
            check(saved == (choice in ("keep running", "try again")), f"{choice}: saved {saved}")
            if saved:
                check(read_slot_file(slot_file)["K0"] == "R", f"{choice}: slot file")


def make_writable(folder):
    os.makedirs(folder, exist_ok=True)
    os.chown(folder, NOBODY, NOBODY)


def case_failed_save_unattended(ctx):
    """An unreadable slot file is said at start and left as it was; a signal that ends the
    program while it asks leaves the reason on standard error, where it can still be read. Under
    a Japanese locale the reason is in Japanese, as the question around it."""
    with ctx.desktop() as desktop:
        folder = ctx.folder("unreadable")
        os.chown(folder, NOBODY, NOBODY)
        slot_file = os.path.join(folder, "date.ini")
        write_slot_file(slot_file, {"K0": "Rsecret"})
        os.chmod(slot_file, 0o600)
        before = open(slot_file, "rb").read()
        program = copy_program(ctx.executable, folder)
        process = desktop.start([program], cwd=folder, user=NOBODY, log_name="harumo",
                                extra_env={"LANG": "ja_JP.UTF-8", "LANGUAGE": "ja"})
        # By its title as the window manager reads it: xdotool matches only the legacy one.
        wait_until(lambda: [w for w in desktop.find_windows(pid=process.pid)
                            if desktop.title(w) == "ハルモ: スロットを読めません"],
                   "the question at start, in Japanese", START_TIMEOUT)
        process.send_signal(signal.SIGTERM)
        check(process.wait(timeout=15) == 0, "exit code")
        err = desktop.output(process)
        # The reason the question shows, the system's part after it as the system gives it.
        check(f": {slot_file} を開けません: " in err, f"standard error: {err!r}")
        check(open(slot_file, "rb").read() == before, "the unreadable file was changed")


# ---- running ---------------------------------------------------------------------------------

class Context:
    def __init__(self, executable, screenshots, workdir):
        self.executable = executable
        self.screenshots = screenshots
        self.workdir = workdir

    def desktop(self, tray=True, window_manager=False):
        return Desktop(tray=tray, window_manager=window_manager, workdir=self.folder("desktop"))

    def folder(self, name):
        path = os.path.join(self.workdir, name)
        os.makedirs(path, exist_ok=True)
        os.chmod(path, 0o755)
        return path

    def start(self, desktop, folder=None, user=None, home=None, extra_env=None, slot_file=None):
        return Harumo(desktop, self.executable, folder or self.folder("program"), user=user,
                      home=home, extra_env=extra_env, slot_file=slot_file)

    def screenshot(self, desktop, window):
        self.screenshot_as(desktop, window, "harumo.png")

    def screenshot_as(self, desktop, window, name):
        desktop.screenshot(window, os.path.join(self.screenshots, name))


def find_case(name):
    """case_<name> from this file or from a module cases_*.py beside it; each area of the program
    keeps its cases in a module of its own."""
    case = globals().get(f"case_{name}")
    if case is not None:
        return case
    here = os.path.dirname(os.path.abspath(__file__))
    for file in sorted(os.listdir(here)):
        if file.startswith("cases_") and file.endswith(".py"):
            module = importlib.import_module(file[:-3])
            case = getattr(module, f"case_{name}", None)
            if case is not None:
                return case
    return None


def main():
    executable, screenshots, name = sys.argv[1:4]
    case = find_case(name)
    if case is None:
        sys.exit(f"no case {name}")
    with tempfile.TemporaryDirectory(prefix=f"harumo-e2e-{name}-") as workdir:
        os.chmod(workdir, 0o755)
        try:
            case(Context(os.path.abspath(executable), screenshots, workdir))
        except (AssertionError, DesktopError) as failure:
            for log in sorted(os.listdir(os.path.join(workdir, "desktop"))):
                path = os.path.join(workdir, "desktop", log)
                if os.path.isfile(path) and os.path.getsize(path) > 0:
                    print(f"--- {log}\n{open(path, errors='replace').read()[-2000:]}")
            print(f"FAILED {name}: {failure}")
            sys.exit(1)
    print(f"passed {name}")


if __name__ == "__main__":
    main()
