"""The slot file shared with other programs and other machines, and where an installed program
keeps it."""

import os
import shutil
import tempfile
import threading
import time

from desktop import DEFAULT_TIMEOUT, DesktopError, wait_until
from harumo_e2e import RED, check, read_slot_file, write_slot_file
from cases_slots import menus, open_menu


def case_installed_program_keeps_slots_in_data_folder(ctx):
    """A program below /usr run as root, who may write there, keeps its slots in root's data
    folder, not among the programs."""
    check(os.geteuid() == 0, "this case needs root")
    os.makedirs("/usr/local/lib", exist_ok=True)
    installed = tempfile.mkdtemp(prefix="harumo-e2e-", dir="/usr/local/lib")
    try:
        os.chmod(installed, 0o755)
        home = ctx.folder("root-home")
        with ctx.desktop() as desktop:
            harumo = ctx.start(desktop, installed, home=home)
            harumo.click("ComC", 2)
            harumo.wait_row_colour(2, RED)
            harumo.close_box()
            check(harumo.wait_exit() == 0, "exit code")
        kept = os.path.join(home, ".local", "share", "harumo", "date.ini")
        check(read_slot_file(kept).get("K2") == "R", f"slots in the data folder: {kept}")
        check(os.listdir(installed) == ["harumo"], f"beside the program: {os.listdir(installed)}")
    finally:
        shutil.rmtree(installed, ignore_errors=True)


# ---- changes that other programs make to the slot file ------------------------------------------

CLASH_TITLE = "Harumo: changed in two places"


def write_outside(path, values, in_place=False):
    """Writes a whole slot file as another program would: a new file renamed over the old one,
    as synchronising clients do, or the old one rewritten in place, as an editor does."""
    data = b"[DATA]\r\n" + b"".join(f"{key}={value}\r\n".encode() for key, value in values.items())
    if in_place:
        with open(path, "r+b") as file:
            file.truncate(0)
            file.write(data)
        return
    temporary = f"{path}.outside"
    with open(temporary, "wb") as file:
        file.write(data)
    os.replace(temporary, path)


def slot_holds(harumo, row, text):
    """Whether the slot's text, copied to the clipboard, is text."""
    harumo.click("Command1", row)
    try:
        return wait_until(lambda: harumo.desktop.clipboard_get() == text.encode(), "", timeout=1)
    except DesktopError:
        return False


def wait_slot(harumo, row, text, timeout=DEFAULT_TIMEOUT):
    wait_until(lambda: slot_holds(harumo, row, text), f"row {row} to hold {text!r}", timeout)


def paste(harumo, row, text):
    harumo.desktop.clipboard_put(text.encode())
    harumo.click("ComP", row)
    wait_slot(harumo, row, text)


def wait_saved(harumo, expected):
    """Until the slot file holds every key of expected with its value."""
    wait_until(lambda: all(harumo.slots().get(key) == value for key, value in expected.items()),
               f"the file to hold {expected}, not {harumo.slots()}")


def case_outside_changes_reach_the_window(ctx):
    """A new file renamed over date.ini and an in-place write each reach the window within a
    second or so, and harumo's next save keeps them."""
    with ctx.desktop() as desktop:
        folder = ctx.folder("program")
        path = os.path.join(folder, "date.ini")
        write_slot_file(path, {"K3": "Cold three", "K4": "Cold four"})
        harumo = ctx.start(desktop, folder)
        wait_slot(harumo, 3, "old three")
        write_outside(path, {"K3": "Crenamed over", "K4": "Cold four"})
        wait_slot(harumo, 3, "renamed over")
        write_outside(path, {"K3": "Crenamed over", "K4": "Rwritten in place"}, in_place=True)
        wait_slot(harumo, 4, "written in place")
        harumo.wait_row_colour(4, RED)
        paste(harumo, 0, "pasted here")
        wait_saved(harumo, {"K0": "Cpasted here", "K3": "Crenamed over", "K4": "Rwritten in place"})
        harumo.close_box()
        check(harumo.wait_exit() == 0, "exit code")
        wait_saved(harumo, {"K0": "Cpasted here", "K3": "Crenamed over", "K4": "Rwritten in place"})


def case_clash_keeps_both_texts(ctx):
    """Both sides change slot 2 before either saw the other's change: the text pasted here stays
    in the slot, the other one joins the slot's earlier texts, and a note beside the window says
    which slot clashed."""
    with ctx.desktop() as desktop:
        folder = ctx.folder("program")
        path = os.path.join(folder, "date.ini")
        write_slot_file(path, {"K2": "Cbefore"})
        harumo = ctx.start(desktop, folder)
        paste(harumo, 2, "ours")
        # Before the save that follows a paste by about two seconds.
        write_outside(path, {"K2": "Ctheirs", "K7": "Cnot in conflict"})
        note = desktop.wait_window(name=f"^{CLASH_TITLE}$", pid=harumo.process.pid)
        wait_saved(harumo, {"K2": "Cours", "K7": "Cnot in conflict"})
        history = os.path.join(folder, "date.history.ini")
        wait_until(lambda: os.path.exists(history) and b"theirs" in open(history, "rb").read(),
                   "the other text among the slot's earlier texts, in the history file")
        wait_slot(harumo, 7, "not in conflict")
        wait_slot(harumo, 2, "ours")
        check(desktop.viewable(note), "the note went away by itself")
        harumo.close_box()
        check(harumo.wait_exit() == 0, "exit code")


def case_removed_file_is_written_again(ctx):
    """A slot file removed while harumo runs leaves the slots in the window; the next save
    writes the file again with all of them."""
    with ctx.desktop() as desktop:
        folder = ctx.folder("program")
        path = os.path.join(folder, "date.ini")
        write_slot_file(path, {"K1": "Gkept"})
        harumo = ctx.start(desktop, folder)
        os.remove(path)
        paste(harumo, 5, "after the removal")
        wait_until(lambda: os.path.exists(path), "the file written again")
        wait_saved(harumo, {"K1": "Gkept", "K5": "Cafter the removal"})
        wait_slot(harumo, 1, "kept")
        harumo.close_box()
        check(harumo.wait_exit() == 0, "exit code")


def case_outside_writes_race_pastes(ctx):
    """Fifty outside writes, each a read, a change of one key and a rename over the file as a
    synchronising client makes it, race harumo's pastes: no change of either side is lost."""
    with ctx.desktop() as desktop:
        folder = ctx.folder("program")
        path = os.path.join(folder, "date.ini")
        write_slot_file(path, {})
        harumo = ctx.start(desktop, folder)
        pastes = race_outside_writes(path, "K{}", 10, lambda n: paste(harumo, n % 10, f"paste {n}"))
        expected = {f"K{row}": f"Cpaste {max(n for n in range(pastes) if n % 10 == row)}"
                    for row in range(10)}
        expected.update({f"K{10 + row}": f"Coutside {40 + row}" for row in range(10)})
        wait_saved(harumo, expected)
        for row in (10, 19):
            wait_slot(harumo, row, f"outside {40 + row - 10}")
        harumo.close_box()
        check(harumo.wait_exit() == 0, "exit code")
        wait_saved(harumo, expected)


def race_outside_writes(path, key, first_row, paste_one):
    """Fifty outside writes, each a read of the file, a change of one key (key.format(row), rows
    first_row to first_row + 9 in turn, to "outside <n>") and a rename over the file, 0.15 s
    apart, while paste_one(n) pastes for n = 0, 1, ... until they are done and ten rows are
    pasted. Returns how many pastes there were."""
    stop = threading.Event()
    written = []

    def outside_writer():
        for i in range(50):
            if stop.is_set():
                return
            values = read_slot_file(path)
            values[key.format(first_row + i % 10)] = f"Coutside {i}"
            write_outside(path, values)
            written.append(i)
            time.sleep(0.15)

    writer = threading.Thread(target=outside_writer)
    writer.start()
    pastes = 0
    try:
        while writer.is_alive() or pastes < 10:
            paste_one(pastes)
            pastes += 1
    finally:
        stop.set()
        writer.join()
    check(len(written) == 50, f"outside writes {len(written)}")
    return pastes


class SyncLoop:
    """Two machines, simulated: a client that copies whichever of two files changed over the
    other, by a rename, as file synchronisation does."""

    def __init__(self, one, other):
        self.paths = (one, other)
        self.seen = [self.identity(one), self.identity(other)]
        self.stop = threading.Event()
        self.copies = 0
        self.last_copy = time.monotonic()
        self.thread = threading.Thread(target=self.run)

    @staticmethod
    def identity(path):
        try:
            info = os.stat(path)
        except FileNotFoundError:
            return None
        return (info.st_ino, info.st_size, info.st_mtime_ns)

    def run(self):
        while not self.stop.is_set():
            for source in (0, 1):
                now = self.identity(self.paths[source])
                if now is not None and now != self.seen[source]:
                    target = self.paths[1 - source]
                    shutil.copyfile(self.paths[source], target + ".sync")
                    os.replace(target + ".sync", target)
                    self.seen = [self.identity(self.paths[0]), self.identity(self.paths[1])]
                    self.copies += 1
                    self.last_copy = time.monotonic()
            time.sleep(0.05)

    def __enter__(self):
        self.thread.start()
        return self

    def __exit__(self, *exc):
        self.stop.set()
        self.thread.join()


def quiet(*loops, what):
    """Until none of the sync loops has copied a file for five seconds: longer than a round of
    two programs answering each other's saves."""
    wait_until(lambda: time.monotonic() - max(loop.last_copy for loop in loops) > 5, what, 60)


def case_two_machines_through_a_synced_file(ctx):
    """Two harumo programs on two copies of one file that a sync loop copies back and forth,
    with the history beside it: a paste on either side reaches the other, nothing is lost, and
    once nobody pastes the two programs stop writing."""
    with ctx.desktop() as desktop:
        folders = (ctx.folder("machine-one"), ctx.folder("machine-two"))
        paths = tuple(os.path.join(folder, "date.ini") for folder in folders)
        histories = tuple(os.path.join(folder, "date.history.ini") for folder in folders)
        for path in paths:
            write_slot_file(path, {"K0": "Cshared"})
        one = ctx.start(desktop, folders[0])
        two = ctx.start(desktop, folders[1])
        one.history, two.history = histories
        desktop._xdotool("windowmove", two.window, 400, 100)  # out of the first one's way
        wait_until(lambda: two.origin == (400, 100), "the second window to move")
        with SyncLoop(*paths) as slot_sync, SyncLoop(*histories) as history_sync:
            paste(one, 0, "zero from one")
            paste(one, 1, "from one")
            wait_slot(two, 1, "from one")
            paste(two, 2, "from two")
            wait_slot(one, 2, "from two")
            paste(one, 3, "one again")
            paste(two, 4, "two again")
            wait_slot(two, 3, "one again")
            wait_slot(one, 4, "two again")
            expected = {"K0": "Czero from one", "K1": "Cfrom one", "K2": "Cfrom two",
                        "K3": "Cone again", "K4": "Ctwo again"}
            for harumo in (one, two):
                wait_saved(harumo, expected)
            expected.pop("K0")
            quiet(slot_sync, history_sync,
                  what="both programs to stop writing once nobody pastes")
            for history in histories:
                check(history_holds(history, "K0 shared"), f"the earlier text in {history}")
            # Brought back on one side: a text that both held before. The other side takes it for
            # a stale copy and keeps its own; the two then stop writing, and neither text is lost.
            copies = slot_sync.copies
            open_menu(one, 0)
            desktop.key("t", "Return")  # Earlier texts, its newest: "shared"
            wait_slot(one, 0, "shared")
            wait_until(lambda: slot_sync.copies > copies, "the bring-back synchronised")
            quiet(slot_sync, history_sync,
                  what="both programs to stop writing after the bring-back")
            for harumo in (one, two):
                for text in ("shared", "zero from one"):
                    check(slot_holds(harumo, 0, text)
                          or history_holds(harumo.history, f"K0 {text}"),
                          f"{text!r} lost on one side")
            for harumo in (one, two):
                harumo.close_box()
                check(harumo.wait_exit() == 0, "exit code")
        for harumo in (one, two):
            wait_saved(harumo, expected)


def case_file_written_part_by_part_is_taken_whole(ctx):
    """A file that another program writes in pieces, a moment apart, reaches the window only
    once it is still: the slot never shows a text cut short."""
    whole = "a long text " * 2000
    with ctx.desktop() as desktop:
        folder = ctx.folder("program")
        path = os.path.join(folder, "date.ini")
        write_slot_file(path, {"K6": "Cold"})
        harumo = ctx.start(desktop, folder)
        data = f"[DATA]\r\nK6=C{whole}\r\n".encode()
        seen = set()
        with open(path, "r+b") as file:
            file.truncate(0)
            for start in range(0, len(data), len(data) // 8):
                file.write(data[start:start + len(data) // 8])
                file.flush()
                deadline = time.monotonic() + 0.15
                while time.monotonic() < deadline:
                    harumo.click("Command1", 6)
                    seen.add(desktop.clipboard_get())
        wait_slot(harumo, 6, whole)
        cut = {text for text in seen if text not in (b"old", whole.encode(), None)}
        check(not cut, f"the slot showed a cut text: {[len(text) for text in cut]}")
        harumo.close_box()
        check(harumo.wait_exit() == 0, "exit code")


def case_close_merges_an_unseen_change(ctx):
    """The close's save meets a change that the window has not read yet: it merges first, and
    the file keeps both the paste and the other program's change."""
    with ctx.desktop() as desktop:
        folder = ctx.folder("program")
        path = os.path.join(folder, "date.ini")
        write_slot_file(path, {"K0": "Cfirst"})
        harumo = ctx.start(desktop, folder)
        paste(harumo, 1, "pasted")
        write_outside(path, {"K0": "Cfirst", "K9": "Coutside"})
        harumo.close_box()
        check(harumo.wait_exit() == 0, "exit code")
        wait_saved(harumo, {"K0": "Cfirst", "K1": "Cpasted", "K9": "Coutside"})


def case_file_option_names_the_slot_file(ctx):
    """--file PATH keeps the slots in that file (here given relative to the working folder),
    nothing beside the program; a second start with the same file brings the first window
    forward and ends."""
    with ctx.desktop() as desktop:
        folder = ctx.folder("program")
        synced = ctx.folder("synced")
        path = os.path.join(synced, "slots.ini")
        write_slot_file(path, {"K8": "Rfrom the synced folder"})
        harumo = ctx.start(desktop, folder, slot_file=os.path.relpath(path, folder))
        harumo.slot_file = path
        harumo.wait_row_colour(8, RED)
        wait_slot(harumo, 8, "from the synced folder")
        again = desktop.start([harumo.program, "--file", path], cwd=synced, log_name="again")
        check(again.wait(timeout=DEFAULT_TIMEOUT) == 0, "the second start's exit code")
        check(len(desktop.find_windows(cls="^harumo$")) == 1, "a second window opened")
        paste(harumo, 0, "pasted")
        harumo.close_box()
        check(harumo.wait_exit() == 0, "exit code")
        wait_saved(harumo, {"K0": "Cpasted", "K8": "Rfrom the synced folder"})
        check(sorted(os.listdir(folder)) == ["harumo"], f"beside the program: {os.listdir(folder)}")


# ---- the history file shared with other machines ------------------------------------------------

def write_history_outside(path, earlier):
    """A history file with these earlier texts ((slot, text), oldest first), as another
    machine's harumo writes it, put in place by a rename as a synchronising client does."""
    data = b"[EARLIER]\r\n" + b"".join(
        f"E{n}=K{slot} {text}\r\n".encode() for n, (slot, text) in enumerate(earlier, 1))
    temporary = f"{path}.outside"
    with open(temporary, "wb") as file:
        file.write(data)
    os.replace(temporary, path)


def history_holds(path, *texts):
    try:
        with open(path, "rb") as file:
            data = file.read()
    except FileNotFoundError:
        return False
    return all(text.encode() in data for text in texts)


def case_outside_history_is_followed_and_kept(ctx):
    """Another machine's history file, brought by a file sync, is never written over: a save
    just after it, one that follows it while harumo runs and the close's save each keep both
    sides' earlier texts, and the other side's reach the row menu's Earlier texts."""
    with ctx.desktop(window_manager=True) as desktop:
        folder = ctx.folder("program")
        path = os.path.join(folder, "date.ini")
        history = os.path.join(folder, "date.history.ini")
        write_slot_file(path, {"K3": "Cfirst"})
        harumo = ctx.start(desktop, folder)
        paste(harumo, 3, "second")
        # Before the save that follows the paste by about two seconds.
        write_history_outside(history, [(3, "from there")])
        wait_saved(harumo, {"K3": "Csecond"})
        wait_until(lambda: history_holds(history, "from there", "first"),
                   "both sides' earlier texts in the history file")

        # A version that lacks nothing of this side's: the window follows it, and its new text
        # is among the row's earlier texts, once harumo has read it.
        write_history_outside(history, [(3, "from there"), (3, "first"), (6, "six from there")])

        def bring_back():
            open_menu(harumo, 6)
            desktop.key("t", "Return")  # Earlier texts, its newest
            try:
                wait_until(lambda: not menus(harumo), "", timeout=2)
            except DesktopError:  # "(none)" yet: not read so far
                desktop.key("Escape", "Escape")
                wait_until(lambda: not menus(harumo), "the menu to close")
                return False
            return slot_holds(harumo, 6, "six from there")
        wait_until(bring_back, "the other side's text among row 7's earlier texts")
        wait_saved(harumo, {"K6": "Csix from there"})
        wait_until(lambda: history_holds(history, "from there", "first", "Change=bring-back"),
                   "both sides' earlier texts and this side's steps in the history file")

        write_history_outside(history, [(9, "nine at the close")])
        harumo.close_box()
        check(harumo.wait_exit() == 0, "exit code")
        check(history_holds(history, "nine at the close", "from there", "first"),
              f"the close kept both sides: {open(history, 'rb').read()!r}")
