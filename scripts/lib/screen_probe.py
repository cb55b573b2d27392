#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads the play area out of a binary PPM screenshot.

  screen_probe.py frame SHOT
      "LEFT TOP RIGHT BOTTOM PITCH": the outer edges of the frame of the well (inclusive) and
      the width of one cell, in screen pixels. Exit status 1 when there is no frame.
  screen_probe.py well SHOT LEFT TOP RIGHT BOTTOM
      "LIT TOPROW LEFTCOL": inside the given rectangle, the number of pixels that are not
      black, the first pixel row holding any of them and the first pixel column (-1 when none).
  screen_probe.py bbox SHOT LEFT TOP RIGHT BOTTOM R G B [RUN]
      "LEFT TOP RIGHT BOTTOM" of the pixels of exactly that colour inside the given rectangle;
      exit status 1 when there are none. With RUN, only rows of at least RUN such pixels side by
      side count: a window's plain background, not the odd pixel of a picture that shares its
      colour.
  screen_probe.py cells SHOT X Y PITCH COLUMNS ROWS
      The colour at the middle of each cell of a grid whose first cell's middle is at X, Y: a
      line per row of cells, a word per cell, "." for black and RRGGBB in hex for any other.
"""
import re
import sys

import layout

LAYOUT = layout.constants()
FRAME_COLOUR = bytes(LAYOUT["kRamkaColor"])
FRAME_TWIPS = LAYOUT["kRamka"][2]
CELL_TWIPS = LAYOUT["kCellPitch"][0]
# The outline's width at scale 1, doubled at scale 2, with room for rounding either way.
PEN_MIN = LAYOUT["kRamkaPenPixels"][0] // 2 + 1
PEN_MAX = LAYOUT["kRamkaPenPixels"][0] * 2 + 2


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    # Header: magic, width, height, maxval, each followed by whitespace; no comments from import.
    fields = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(\d+)\s", data)
    if not fields:
        sys.exit(f"{path}: not a binary PPM")
    width, height = int(fields.group(1)), int(fields.group(2))
    return width, height, memoryview(data)[fields.end():]


def frame_colour_counts(width, height, pixels):
    cols = [0] * width
    rows = [0] * height
    stride = width * 3
    for y in range(height):
        row = bytes(pixels[y * stride:(y + 1) * stride])
        start = row.find(FRAME_COLOUR)
        while start >= 0:
            if start % 3 == 0:
                cols[start // 3] += 1
                rows[y] += 1
                start = row.find(FRAME_COLOUR, start + 3)
            else:
                start = row.find(FRAME_COLOUR, start + 1)
    return cols, rows


def outer_edges(counts):
    """First and last index of the outline's two sides: runs of neighbouring lines rich in the
    frame's colour that are as narrow as the outline's pen. A stack of cells of that colour makes
    wider runs, and a box over part of a side only shortens it."""
    peak = max(counts)
    if peak < 100:
        return None
    runs = []
    start = None
    for i, count in enumerate(counts + [0]):
        if count >= 0.5 * peak and start is None:
            start = i
        elif count < 0.5 * peak and start is not None:
            if PEN_MIN <= i - start <= PEN_MAX:
                runs.append((start, i - 1))
            start = None
    if len(runs) < 2 or runs[-1][1] - runs[0][0] < 50:
        return None
    return runs[0][0], runs[-1][1]


def frame(path):
    width, height, pixels = read_ppm(path)
    cols, rows = frame_colour_counts(width, height, pixels)
    horizontal = outer_edges(cols)
    vertical = outer_edges(rows)
    if not horizontal or not vertical:
        return 1
    left, right = horizontal
    top, bottom = vertical
    pitch = round((right - left + 1) * CELL_TWIPS / FRAME_TWIPS)
    print(left, top, right, bottom, pitch)
    return 0


def well(path, left, top, right, bottom):
    width, height, pixels = read_ppm(path)
    stride = width * 3
    lit = 0
    top_row = -1
    left_col = -1
    black = bytes(3 * (right - left + 1))
    for y in range(max(top, 0), min(bottom, height - 1) + 1):
        row = bytes(pixels[y * stride + left * 3:y * stride + (right + 1) * 3])
        if row == black:
            continue
        for x in range(0, len(row), 3):
            if row[x] or row[x + 1] or row[x + 2]:
                lit += 1
                if top_row < 0:
                    top_row = y
                if left_col < 0 or left + x // 3 < left_col:
                    left_col = left + x // 3
    print(lit, top_row, left_col)
    return 0


def bbox(path, left, top, right, bottom, colour, run=1):
    width, height, pixels = read_ppm(path)
    stride = width * 3
    found = None
    solid = colour * run
    for y in range(max(top, 0), min(bottom, height - 1) + 1):
        row = bytes(pixels[y * stride + left * 3:y * stride + (right + 1) * 3])
        start = row.find(solid)
        while start >= 0:
            if start % 3 == 0:
                end = start + len(solid)
                while row.startswith(colour, end):
                    end += 3
                first, last = left + start // 3, left + end // 3 - 1
                if found is None:
                    found = [first, y, last, y]
                found = [min(found[0], first), found[1], max(found[2], last), y]
                start = row.find(solid, end)
            else:
                start = row.find(solid, start + 1)
    if found is None:
        return 1
    print(*found)
    return 0


def cells(path, x, y, pitch, columns, rows):
    width, height, pixels = read_ppm(path)
    for row in range(rows):
        words = []
        for column in range(columns):
            px, py = x + column * pitch, y + row * pitch
            if not (0 <= px < width and 0 <= py < height):
                sys.exit(f"{path}: cell {column},{row} at {px},{py} lies off the screen")
            at = (py * width + px) * 3
            colour = bytes(pixels[at:at + 3])
            words.append("." if colour == b"\0\0\0" else colour.hex())
        print(" ".join(words))
    return 0


def main(argv):
    if len(argv) == 3 and argv[1] == "frame":
        return frame(argv[2])
    if len(argv) == 7 and argv[1] == "well":
        return well(argv[2], *map(int, argv[3:]))
    if len(argv) == 8 and argv[1] == "cells":
        return cells(argv[2], *map(int, argv[3:]))
    if len(argv) in (10, 11) and argv[1] == "bbox":
        return bbox(argv[2], *map(int, argv[3:7]), bytes(map(int, argv[7:10])), *map(int, argv[10:]))
    sys.exit(__doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
