"""A question on the screen is where harumo is: starting it again brings the question forward.
It stands beside the window, with its whole title in the title bar."""

import os
import re
import shutil
import tempfile
import time

from cases_instance import active_window, start_again
from cases_saving import main_windows
from desktop import DEFAULT_TIMEOUT, START_TIMEOUT, copy_program, wait_until
from harumo_e2e import check

SCREEN = (1280, 800)  # the desktop's size


def case_second_start_raises_start_question(ctx):
    """Started again while it asks about an unreadable date.ini from behind another program's
    window, harumo brings the question to the front and focused, still with no window under it,
    and the new start ends with code 0."""
    with ctx.desktop(window_manager=True) as desktop:
        folder = ctx.folder("asking")
        os.mkdir(os.path.join(folder, "date.ini"))  # a folder cannot be read as the slot file
        program = copy_program(ctx.executable, folder)
        process = desktop.start([program], cwd=folder, log_name="harumo-asking")
        question = desktop.wait_window(name="cannot read", pid=process.pid, timeout=START_TIMEOUT)
        desktop.start(["xmessage", "-geometry", "+0+0", "another program"])
        other = desktop.wait_window(name="^xmessage$")
        desktop.activate(other)
        wait_until(lambda: active_window(desktop) == other, "the other program focused")
        code, _, err = start_again(desktop, program, folder)
        check(code == 0, f"exit code {code}, {err!r}")
        wait_until(lambda: active_window(desktop) == question, "the question focused")
        check(main_windows(desktop, process) == [], "a window under the question")
        process.terminate()
        process.wait(timeout=DEFAULT_TIMEOUT)


def title_ink(desktop, window):
    """The columns of window's title bar, counted from its frame's left edge, where the window
    manager drew anything other than the bar itself: icon, title and buttons."""
    frame = desktop.frame(window)
    _, top, width, _ = desktop.geometry(frame)
    bar_height = desktop.geometry(window)[1] - top
    image = desktop.capture(frame)
    rows = range(2, bar_height - 2)  # clear of the frame's border
    backs = {}
    for y in rows:
        line = [image.pixel(x, y) for x in range(1, width - 1)]
        backs[y] = max(set(line), key=line.count)
    return [x for x in range(1, width - 1)
            if any(sum(abs(a - b) for a, b in zip(image.pixel(x, y), backs[y])) > 90
                   for y in rows)]


def runs(columns, gap):
    """Columns gathered into [first, last] runs wherever fewer than gap columns stand between."""
    gathered = []
    for x in columns:
        if gathered and x - gathered[-1][1] < gap:
            gathered[-1][1] = x
        else:
            gathered.append([x, x])
    return gathered


def whole_title(desktop, title):
    """How wide the window manager draws that title where it has room to spare, and the room
    its icon and its buttons take at the left and at the right of a title bar."""
    width = 1000
    with desktop.titled_window(title, width, 60) as window:
        ink = wait_until(lambda: (lambda found: found if len(found) == 3 else None)(
            runs(title_ink(desktop, window), 24)), "the title bar drawn: icon, title, buttons")
        frame_width = desktop.geometry(desktop.frame(window))[2]
    (_, icon_end), (first, last), (buttons, _) = ink
    return last - first + 1, icon_end + 1, frame_width - buttons


def shown_title_width(desktop, window, room):
    """How wide the title stands in window's title bar, between the icon and the buttons."""
    left_room, right_room = room
    width = desktop.geometry(desktop.frame(window))[2]
    inside = [x for x in title_ink(desktop, window) if left_room <= x < width - right_room]
    return inside[-1] - inside[0] + 1 if inside else 0


def steady_frame(desktop, window):
    """The frame's place and size once the program and the window manager have done moving it,
    or None while it still moves. Only a framed window counts: on a busy machine the window
    manager may take longer than a poll to put its frame around a new window."""
    if desktop.frame(window) == window:
        return None
    first = desktop.geometry(desktop.frame(window))
    time.sleep(0.3)
    return first if desktop.geometry(desktop.frame(window)) == first else None


def check_start_question_beside_window(ctx, desktop, folder, language):
    """Starts the program on an unreadable date.ini in folder, checks the question's title and
    place, and goes on with empty slots."""
    os.mkdir(os.path.join(folder, "date.ini"))  # a folder cannot be read as the slot file
    program = copy_program(ctx.executable, folder)
    process = desktop.start([program], cwd=folder, extra_env=language, log_name="harumo-asking")
    # By its title as the window manager reads it: xdotool matches only the legacy one.
    question = wait_until(lambda: [w for w in desktop.find_windows(pid=process.pid)
                                   if re.search("cannot read|読めません", desktop.title(w) or "")],
                          "the question at start", START_TIMEOUT)[0]
    title = desktop.title(question)
    asked = wait_until(lambda: steady_frame(desktop, question), "the question placed")
    needed, *room = whole_title(desktop, title)
    shown = shown_title_width(desktop, question, room)
    check(shown >= needed - 2, f"{title!r} shown {shown} pixels wide of {needed}")

    desktop._xdotool("windowfocus", "--sync", question)
    desktop.key("Escape")  # go on with empty slots
    window = wait_until(lambda: main_windows(desktop, process), "the window")[0]
    appeared = wait_until(lambda: steady_frame(desktop, window), "the window placed")
    left, top, width, height = asked
    check((left, top) == (appeared[0] + appeared[2], appeared[1]),
          f"{title!r}: the question at {asked}, the window at {appeared}")
    check(left + width <= SCREEN[0] and top + height <= SCREEN[1],
          f"the question off the screen at {asked}")
    process.terminate()
    process.wait(timeout=DEFAULT_TIMEOUT)


def case_start_question_stands_beside_the_window(ctx):
    """The question about an unreadable date.ini comes before the window, beside the place where
    the window then appears, on the screen, and wide enough for the window manager to show its
    whole title, in English and in Japanese."""
    # A short path, so that the question's text leaves it no wider than its buttons make it.
    short = tempfile.mkdtemp(prefix="hq", dir="/tmp")
    try:
        with ctx.desktop(window_manager=True) as desktop:
            for language in ({}, {"LANG": "ja_JP.UTF-8", "LANGUAGE": "ja"}):
                folder = os.path.join(short, language.get("LANGUAGE", "en"))
                os.mkdir(folder)
                check_start_question_beside_window(ctx, desktop, folder, language)
    finally:
        shutil.rmtree(short)
