"""What the slots say: the preview tooltip of a copy button, and what a screen reader reads and
presses over AT-SPI, in English and in Japanese."""

import os
import shutil
import subprocess

from desktop import START_TIMEOUT, wait_until
import harumo_layout as layout
from cases_reaching import focused_window, give_keyboard, start_other_program
from harumo_e2e import GREY, RED, check, contrast, write_slot_file

ENGLISH = {"LANG": "en_US.UTF-8", "LANGUAGE": "en"}
JAPANESE = {"LANG": "ja_JP.UTF-8", "LANGUAGE": "ja"}

SLOTS = {
    "K2": "CHello, world@[CRLF]second line",
    "K4": "Rsecret",
}

EXPECTED = {
    "en": {
        "copy 2": "Slot 3: Hello, world .. — copy",
        "copy 2 description": "Hello, world\nsecond line",
        "copy 0": "Slot 1: empty — copy",
        "copy 0 description": "(empty slot)",
        "copy 4 description": "Locked: P does not replace this text.\nsecret",
        "paste 4": "Capture the clipboard into slot 5",
        "paste 0": "Capture the clipboard into slot 1",
        "lock 4": "Slot 5 lock: red",
        "lock tip": "Change the colour: grey C is unlocked; red R and light green G lock the slot",
        "paste tip": "Take the clipboard's text into this slot, in place of its text",
        "paste tip locked": "This slot is locked: P does not replace its text",
        "lock 0": "Slot 1 lock: grey, unlocked",
        "lock 0 pressed": "Slot 1 lock: red",
        "tray": "Hide the window into the tray",
        "row 0": "Slot 1",
        "scratch": "Scratch pad (not saved)",
    },
    "ja": {
        "copy 2": "スロット 3: Hello, world .. — コピー",
        "copy 2 description": "Hello, world\nsecond line",
        "copy 0": "スロット 1: 空 — コピー",
        "copy 0 description": "(空のスロット)",
        "copy 4 description": "ロック中: P でこのテキストは置き換わりません。\nsecret",
        "paste 4": "クリップボードをスロット 5 に取り込む",
        "lock 4": "スロット 5 のロック: 赤",
        "lock tip": "色を変える: 灰色の C はロックなし、赤の R と薄緑の G はロック",
        "paste 0": "クリップボードをスロット 1 に取り込む",
        "paste tip": "クリップボードのテキストをこのスロットに取り込み、スロットのテキストと置き換えます",
        "paste tip locked": "このスロットはロック中です: P ではテキストを置き換えません",
        "lock 0": "スロット 1 のロック: 灰色、ロックなし",
        "lock 0 pressed": "スロット 1 のロック: 赤",
        "tray": "ウィンドウをタスクトレイに隠す",
        "row 0": "スロット 1",
        "scratch": "メモ欄 (保存されません)",
    },
}


class SessionBus:
    """A D-Bus session of the test's own, where the accessibility bus starts on demand."""

    def __init__(self, desktop, at=None):
        """at: a socket to listen on, as the user's own bus does, instead of one of its choice."""
        where = [f"--address=unix:path={at}"] if at else []
        self.process = subprocess.Popen(
            ["dbus-daemon", "--session", "--nofork", "--print-address=1", *where],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=desktop.env)
        self.address = self.process.stdout.readline().decode().strip()
        check(self.address, "the session bus did not start")
        # The bus launcher and the registry are started by the bus; they go with it.
        self.env = {"DBUS_SESSION_BUS_ADDRESS": self.address,
                    "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
                    "QT_ACCESSIBILITY": "1"}

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=10)


def atspi(bus):
    """AT-SPI, speaking over the test's bus: the library reads the address when first used."""
    os.environ["DBUS_SESSION_BUS_ADDRESS"] = bus.address
    import gi
    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi
    Atspi.init()
    return Atspi


def find_application(Atspi, pid):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def walk(node):
    yield node
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            yield from walk(child)


def read_buttons(Atspi, app):
    """Every object under the application as (role, name, description, sensitive, object)."""
    found = []
    for node in walk(app):
        states = node.get_state_set()
        found.append((node.get_role_name(), node.get_name(), node.get_description(),
                      states.contains(Atspi.StateType.SENSITIVE), node))
    return found


def by_name(objects, name):
    matches = [o for o in objects if o[1] == name]
    check(len(matches) == 1, f"one object named {name!r}: {[o[:2] for o in matches]}")
    return matches[0]


def read_in_language(ctx, language, env):
    expected = EXPECTED[language]
    with ctx.desktop() as desktop:
        bus = SessionBus(desktop)
        try:
            folder = ctx.folder("program")
            write_slot_file(os.path.join(folder, "date.ini"), SLOTS)
            harumo = ctx.start(desktop, folder, extra_env={**bus.env, **env})
            Atspi = atspi(bus)
            app = wait_until(lambda: find_application(Atspi, harumo.process.pid),
                             "harumo on the accessibility bus", START_TIMEOUT)
            objects = wait_until(
                lambda: (lambda o: o if len([b for b in o if b[0] == "push button"]) == 61
                         else None)(read_buttons(Atspi, app)),
                "the window's buttons on the accessibility bus", START_TIMEOUT)

            roles = [o[0] for o in objects]
            # The scratch box's scroll bars sit in holders of Qt's own; nothing else is a filler.
            scratch = by_name(objects, expected["scratch"])
            check(scratch[0] != "filler", f"the scratch box is a {scratch[0]}")
            inside_scratch = {id(o) for o in walk(scratch[4])}
            fillers = [(o[1], o[4].get_parent().get_role_name()) for o in objects
                       if o[0] == "filler" and id(o[4]) not in inside_scratch]
            check(not fillers, f"nameless fillers: {fillers}")
            nameless = [o[0] for o in objects if o[0] == "push button" and not o[1]]
            check(not nameless, f"buttons without a name: {len(nameless)}")

            copy2 = by_name(objects, expected["copy 2"])
            check(copy2[0] == "push button", f"copy button role {copy2[0]}")
            check(copy2[2] == expected["copy 2 description"], f"preview {copy2[2]!r}")
            copy0 = by_name(objects, expected["copy 0"])
            check(copy0[2] == expected["copy 0 description"], f"empty preview {copy0[2]!r}")
            copy4 = [o for o in objects if o[2] == expected["copy 4 description"]]
            check(len(copy4) == 1, "the locked slot's preview says it is locked")
            paste4 = by_name(objects, expected["paste 4"])
            check(not paste4[3], "a locked slot's P is reported unavailable")
            # P's tooltip, read as its description: what it does, or that the slot is locked.
            check(paste4[2] == expected["paste tip locked"], f"a locked P's tooltip {paste4[2]!r}")
            paste0 = by_name(objects, expected["paste 0"])
            check(paste0[2] == expected["paste tip"], f"P's tooltip {paste0[2]!r}")
            lock4 = by_name(objects, expected["lock 4"])
            check(lock4[3], "the lock button stays available")
            check(lock4[2] == expected["lock tip"], f"the lock button's tooltip {lock4[2]!r}")
            by_name(objects, expected["tray"])
            row0 = by_name(objects, expected["row 0"])
            check(row0[0] != "push button", f"the row is a group, not a button: {row0[0]}")

            # The press action works as a click does.
            lock0 = by_name(objects, expected["lock 0"])[4]
            check(lock0.get_action_iface().do_action(0), "the press action was refused")
            harumo.wait_row_colour(0, RED)
            wait_until(lambda: lock0.get_name() == expected["lock 0 pressed"],
                       f"the lock button's new name, now {lock0.get_name()!r}")
        finally:
            bus.stop()


def case_reading_english(ctx):
    """Under an English locale a screen reader finds every button by a name that says what it
    does to which slot, the copy button's preview as its description, and a locked P unavailable;
    rows are groups, not nameless fillers; pressing through it works as a click."""
    read_in_language(ctx, "en", ENGLISH)


def case_reading_japanese(ctx):
    """The same in Japanese under a Japanese locale."""
    read_in_language(ctx, "ja", JAPANESE)


def case_found_on_the_users_own_bus(ctx):
    """Where the session bus is the user's own, listening at its usual place in the runtime
    folder and named by no variable, a screen reader finds the window on it all the same."""
    with ctx.desktop() as desktop:
        bus = SessionBus(desktop, at=os.path.join(desktop.env["XDG_RUNTIME_DIR"], "bus"))
        try:
            unnamed = {k: v for k, v in bus.env.items() if k != "DBUS_SESSION_BUS_ADDRESS"}
            harumo = ctx.start(desktop, extra_env={**unnamed, **ENGLISH})
            Atspi = atspi(bus)
            app = wait_until(lambda: find_application(Atspi, harumo.process.pid),
                             "harumo on the accessibility bus", START_TIMEOUT)
            wait_until(lambda: any(o[1] == EXPECTED["en"]["paste 0"] for o in
                                   read_buttons(Atspi, app)),
                       "slot 1's P on the accessibility bus", START_TIMEOUT)
        finally:
            bus.stop()


def tooltip_windows(desktop, pid, main):
    return [w for w in desktop.find_windows(pid=pid) if w not in (main, desktop.frame(main))]


def case_preview_tooltip(ctx):
    """Resting the pointer on a copy button shows the slot's preview in a tooltip after a delay,
    while another program is the active one; leaving the button takes it away."""
    with ctx.desktop(window_manager=True) as desktop:
        folder = ctx.folder("program")
        write_slot_file(os.path.join(folder, "date.ini"), {"K1": "Cfirst@[CRLF]second@[CRLF]third"})
        harumo = ctx.start(desktop, folder, extra_env=ENGLISH)
        _, other = start_other_program(desktop)
        check(focused_window(desktop)[1] == other, "the other program is active")
        x, y = harumo.at(harumo.place("Command1", 1))
        desktop.pointer_rest(x, y)
        tips = wait_until(lambda: tooltip_windows(desktop, harumo.process.pid, harumo.window),
                          "a tooltip over the copy button")
        tip = tips[0]
        _, _, width, height = desktop.geometry(tip)
        # Three lines of text: taller than one line, wider than the word it starts with.
        check(height > 3 * 12 and width > 40, f"tooltip {width}x{height}")
        if shutil.which("import"):
            desktop.screenshot(tip, os.path.join(ctx.screenshots, "preview-tooltip.png"))
        desktop.move(x + 300, y)
        wait_until(lambda: not tooltip_windows(desktop, harumo.process.pid, harumo.window),
                   "the tooltip to go")


def copy_buttons_drawn(harumo):
    """The colours of each row's copy button, frame inside and out: a focus rectangle shows."""
    image = harumo.capture()
    return [image.region(*layout.inside(layout.button("Command1", row), margin=2))
            for row in range(20)]


def case_focus_drawn_from_keyboard_only(ctx):
    """A click neither takes the focus nor draws it; once the keyboard moves the focus, the
    button that has it is drawn with a focus rectangle."""
    with ctx.desktop(window_manager=True) as desktop:
        harumo = ctx.start(desktop)
        give_keyboard(desktop, harumo.window)
        plain = copy_buttons_drawn(harumo)
        check(all(drawn == {GREY} for drawn in plain), f"buttons before any key: {plain}")
        harumo.click("Command1", 2)
        harumo.settle()
        check(copy_buttons_drawn(harumo) == plain, "a click drew a focus")
        desktop.key("Down")  # from the first focus, row 1's copy button, to row 2's
        drawn = wait_until(lambda: (lambda d: d if d != plain else None)(copy_buttons_drawn(harumo)),
                           "the focus to be drawn")
        focused = [row for row in range(20) if drawn[row] != {GREY}]
        check(focused == [1], f"rows drawn with a focus: {focused}")


def caption_columns(image, row):
    """The leftmost and rightmost columns of the copy button's caption, within the button."""
    left, top, width, height = layout.inside(layout.button("Command1", row))
    back = image.pixel(left, top)
    columns = [x for x in range(width)
               if any(image.pixel(left + x, top + y) != back for y in range(height))]
    return (columns[0], width - 1 - columns[-1]) if columns else None


def case_captions_centred_long_or_short(ctx):
    """A caption that fits and one that does not are both centred; the one that does not ends in
    an ellipsis instead of running into the button's edge."""
    wide = "\u3042" * 15  # fifteen wide characters: more than the button holds
    with ctx.desktop() as desktop:
        folder = ctx.folder("program")
        write_slot_file(os.path.join(folder, "date.ini"), {"K0": "Cab", "K1": "C" + wide})
        harumo = ctx.start(desktop, folder)
        image = harumo.capture()
        for row in (0, 1):
            margins = caption_columns(image, row)
            check(margins is not None, f"row {row} has a caption")
            check(abs(margins[0] - margins[1]) <= 2, f"row {row}'s caption is off centre: {margins}")
        long_margins = caption_columns(image, 1)
        check(min(long_margins) >= 2, f"the long caption reaches the edge: {long_margins}")


def case_preview_follows_its_slot(ctx):
    """A preview on the screen changes with its slot: a paste into the slot under the pointer,
    pressed by a screen reader (no key, no click, either of which would close the tooltip), shows
    the new text in the tooltip that is already there."""
    with ctx.desktop() as desktop:
        bus = SessionBus(desktop)
        try:
            harumo = ctx.start(desktop, extra_env={**bus.env, **ENGLISH})
            Atspi = atspi(bus)
            app = wait_until(lambda: find_application(Atspi, harumo.process.pid),
                             "harumo on the accessibility bus", START_TIMEOUT)
            paste = wait_until(lambda: next((o[4] for o in read_buttons(Atspi, app)
                                             if o[1] == EXPECTED["en"]["paste 0"]), None),
                               "slot 1's P on the accessibility bus", START_TIMEOUT)
            x, y = harumo.at(harumo.place("Command1", 0))
            desktop.pointer_rest(x, y)
            tip = wait_until(lambda: tooltip_windows(desktop, harumo.process.pid, harumo.window),
                             "the empty slot's tooltip")[0]
            _, _, _, empty_height = desktop.geometry(tip)
            desktop.clipboard_put(b"one\ntwo\nthree\nfour")
            check(paste.get_action_iface().do_action(0), "the press action was refused")
            wait_until(lambda: desktop.geometry(tip)[3] > 2 * empty_height,
                       f"the tooltip to grow from {empty_height} to four lines")
        finally:
            bus.stop()


def ring_contrast(harumo, row, image):
    """How far the strongest pixel of the focus ring's top line, two pixels inside the copy
    button's edge, stands out from the button's back colour."""
    left, top, width, _ = layout.button("Command1", row)
    back = image.pixel(left + 1, top + 1)
    return max(contrast(back, image.pixel(x, top + 2)) for x in range(left + 3, left + width - 3))


def case_focus_ring_shows_on_every_row_colour(ctx):
    """The keyboard's focus ring stands out on grey, red and light green rows alike; a locked
    row's P is drawn etched, without the black caption of a P that answers."""
    with ctx.desktop(window_manager=True) as desktop:
        folder = ctx.folder("program")
        write_slot_file(os.path.join(folder, "date.ini"), {"K0": "Cgrey", "K1": "Rred", "K2": "Ggreen"})
        harumo = ctx.start(desktop, folder)
        give_keyboard(desktop, harumo.window)
        desktop.key("Down")  # from the first focus, row 1's copy button, to row 2's (red)
        wait_until(lambda: ring_contrast(harumo, 1, harumo.capture()) >= 3,
                   "a focus ring that stands out on red")
        ctx.screenshot_as(desktop, harumo.window, "focus-on-red.png")
        for key, row in (("Down", 2), ("Up", 1), ("Up", 0)):
            desktop.key(key)
            wait_until(lambda: ring_contrast(harumo, row, harumo.capture()) >= 3,
                       f"a focus ring that stands out on row {row + 1}")
        image = harumo.capture()
        for row in (1, 2):
            caption = harumo.colours("ComP", row, image)
            check((0, 0, 0) not in caption, f"row {row + 1}'s locked P is drawn black")
            check((255, 255, 255) in caption, f"row {row + 1}'s locked P is not etched")


class FocusEvents:
    """What a screen reader hears of the keyboard focus: each object that gains it, over AT-SPI
    events (a popup menu is no child of the application; its items are met this way)."""

    def __init__(self, Atspi):
        from gi.repository import GLib
        self.context = GLib.MainContext.default()
        self.focused = []
        self.listener = Atspi.EventListener.new(self._on_event)
        self.listener.register("object:state-changed:focused")

    def _on_event(self, event):
        if event.detail1:
            self.focused.append(event.source)

    def wait(self, name, what):
        """The object that next gains the focus with this name."""
        def arrived():
            while self.context.iteration(False):
                pass
            return next((o for o in self.focused if o.get_name() == name), None)
        found = wait_until(arrived, what)
        self.focused.clear()
        return found


def menu_items(Atspi, menu):
    items = []
    for i in range(menu.get_child_count()):
        item = menu.get_child_at_index(i)
        states = item.get_state_set()
        if item.get_role_name() != "separator":
            items.append((item.get_name(), states.contains(Atspi.StateType.SENSITIVE),
                          states.contains(Atspi.StateType.CHECKED)))
    return items


def case_row_menu_read_by_screen_reader(ctx):
    """A row's menu opened by the Menu key reads as the slot's menu: each item by its words, the
    keys apart, which are unavailable and which lock is marked; its Earlier texts, newest first, by
    their first lines; once it closes, the focus is back on the row's button."""
    with ctx.desktop(window_manager=True) as desktop:
        bus = SessionBus(desktop)
        try:
            folder = ctx.folder("program")
            write_slot_file(os.path.join(folder, "date.ini"), {"K2": "Chello"})
            with open(os.path.join(folder, "date.history.ini"), "wb") as history:
                history.write(b"[EARLIER]\r\nE1=K2 first earlier\r\n"
                              b"E2=K2 line one@[CRLF]line two\r\n")
            harumo = ctx.start(desktop, folder, extra_env={**bus.env, **ENGLISH})
            Atspi = atspi(bus)
            app = wait_until(lambda: find_application(Atspi, harumo.process.pid),
                             "harumo on the accessibility bus", START_TIMEOUT)
            events = FocusEvents(Atspi)
            give_keyboard(desktop, harumo.window)
            copy = "Slot 3: hello — copy"
            wait_until(lambda: any(o[1] == copy for o in read_buttons(Atspi, app)),
                       "slot 3's copy button on the accessibility bus", START_TIMEOUT)
            desktop.key("Down", "Down")
            events.wait(copy, "the focus on slot 3's copy button")
            desktop.key("Menu", "Down")
            edit = events.wait("Edit…", "the focus on the menu's first item")
            menu = edit.get_parent()
            check(menu.get_role_name() == "popup menu" and menu.get_name() == "Slot 3",
                  f"the menu reads as {menu.get_role_name()} {menu.get_name()!r}")
            expected = [("Edit…", True, False), ("Clear", True, False), ("Undo", False, False),
                        ("Redo", False, False), ("Earlier texts", True, False),
                        ("Move up", True, False), ("Move down", True, False),
                        ("Unlock", True, True), ("Lock: red", True, False),
                        ("Lock: green", True, False), ("Forget earlier texts", True, False)]
            items = menu_items(Atspi, menu)
            check(items == expected, f"the menu's items {items}")
            keys = edit.get_action_iface().get_key_binding(0)
            check("F2" in keys, f"Edit…'s keys {keys!r}")

            desktop.key("t")  # Earlier texts
            newest = events.wait("line one…", "the focus on the newest earlier text")
            earlier = menu_items(Atspi, newest.get_parent())
            check(earlier == [("line one…", True, False), ("first earlier", True, False)],
                  f"the earlier texts {earlier}")
            desktop.key("Escape", "Escape")
            events.wait(copy, "the focus back on slot 3's copy button")
        finally:
            bus.stop()
