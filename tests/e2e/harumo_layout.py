"""The window's control positions, read from window/layout.h so that the tests click where the
program draws. Twips at 15 to the pixel, like the program."""

import os
import re

TWIPS_PER_PIXEL = 15
_HEADER = os.path.join(os.path.dirname(__file__), "..", "..", "window", "layout.h")


def _read():
    with open(_HEADER, encoding="utf-8") as header:
        text = header.read()
    places = {name: tuple(int(v) // TWIPS_PER_PIXEL for v in values.split(","))
              for name, values in re.findall(r"constexpr Place (\w+)\{([\d, ]+)\}", text)}
    numbers = {name: int(value) // TWIPS_PER_PIXEL
               for name, value in re.findall(r"constexpr int (FRAME1_\w+) = (\d+);", text)}
    return places, numbers


_PLACES, _NUMBERS = _read()

CLIENT = _PLACES["CLIENT_AREA"]
COMMAND2 = _PLACES["COMMAND2_PLACE"]
TEXT2 = _PLACES["TEXT2_PLACE"]
_IN_ROW = {"ComC": _PLACES["COMC_PLACE"], "Command1": _PLACES["COMMAND1_PLACE"],
           "ComP": _PLACES["COMP_PLACE"]}


def button(kind, row):
    """(left, top, width, height) of ComC, Command1 or ComP of a row, in the window."""
    left, top, width, height = _IN_ROW[kind]
    # Row n + 1 overlaps the last pixel line of row n.
    return (_NUMBERS["FRAME1_LEFT"] + left, row * _NUMBERS["FRAME1_PITCH"] + top, width,
            height)


def centre(place):
    left, top, width, height = place
    return left + width // 2, top + height // 2


def inside(place, margin=3):
    """A region well inside a control, clear of its frame and of its neighbours' overlap."""
    left, top, width, height = place
    return left + margin, top + margin, width - 2 * margin, height - 2 * margin
