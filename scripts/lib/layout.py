#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The play area's layout and colours as the program declares them, read from
display/window_layout.h and display/palette.h, for scripts that look at the screen.

  layout.py shell
      Bash assignments of three associative arrays and two lists:
        x11_layout[NAME]        each int, TwipRect and Rgb constant of the layout header,
                                its numbers separated by spaces ("2400 240 3855 7455");
        x11_label_names         the names of the labels of the play area, in table order;
        x11_label_caption[NAME] the caption of each label;
        x11_label_rect[NAME]    its rectangle "LEFT TOP WIDTH HEIGHT" in twips;
        x11_palette             the piece colours as "r,g,b", in palette order (colour 1 first).
"""
import re
import shlex
import sys
from pathlib import Path

DISPLAY = Path(__file__).resolve().parents[2] / "display"
LAYOUT_HEADER = DISPLAY / "window_layout.h"
PALETTE_HEADER = DISPLAY / "palette.h"

CONSTANT = re.compile(r"^inline constexpr \w+ (k\w+)\s*(?:=\s*(-?\d+)|\{([-\d,\s]+)\})\s*;", re.M)
LABEL = re.compile(r'\{\s*"(\w+)",\s*"([^"]*)",\s*\{\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)\s*\}')
COLOUR = re.compile(r"\{\s*(\d+),\s*(\d+),\s*(\d+)\s*\}")


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def constants():
    """NAME -> tuple of ints, for every int and brace-initialised constant of the layout header."""
    found = {}
    for name, number, numbers in CONSTANT.findall(read(LAYOUT_HEADER)):
        found[name] = (int(number),) if number else tuple(int(n) for n in numbers.replace(",", " ").split())
    if not found:
        sys.exit(f"{LAYOUT_HEADER}: no constants")
    return found


def labels():
    """(NAME, CAPTION, (LEFT, TOP, WIDTH, HEIGHT)) for each label of the play area."""
    found = [(name, caption, tuple(map(int, rect))) for name, caption, *rect in LABEL.findall(read(LAYOUT_HEADER))]
    if not found:
        sys.exit(f"{LAYOUT_HEADER}: no label table")
    return found


def palette():
    found = [",".join(rgb) for rgb in COLOUR.findall(read(PALETTE_HEADER))]
    if not found:
        sys.exit(f"{PALETTE_HEADER}: no colours")
    return found


def words(numbers):
    return shlex.quote(" ".join(map(str, numbers)))


def shell():
    print("declare -gA x11_layout=(" + " ".join(f"[{name}]={words(value)}" for name, value in constants().items()) + ")")
    table = labels()
    print("x11_label_names=(" + " ".join(n for n, _, _ in table) + ")")
    print("declare -gA x11_label_caption=(" + " ".join(f"[{n}]={shlex.quote(c)}" for n, c, _ in table) + ")")
    print("declare -gA x11_label_rect=(" + " ".join(f"[{n}]={words(r)}" for n, _, r in table) + ")")
    print("x11_palette=(" + " ".join(palette()) + ")")
    return 0


def main(argv):
    if argv[1:] == ["shell"]:
        return shell()
    sys.exit(__doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
