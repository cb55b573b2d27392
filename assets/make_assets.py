#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the game's background picture and icon as PNG files beside this script.

Uses only the standard library, and the output is the same on every run, so the
PNG files in the repository can always be remade from here.
"""

import pathlib
import struct
import zlib

HERE = pathlib.Path(__file__).resolve().parent


def png_chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def write_png(path, width, height, colour_type, bit_depth, rows, palette=None, transparency=None):
    """rows: one bytes object per scan line, already packed for the bit depth."""
    header = struct.pack(">IIBBBBB", width, height, bit_depth, colour_type, 0, 0, 0)
    raw = b"".join(b"\x00" + row for row in rows)  # filter type 0 on every line
    chunks = [png_chunk(b"IHDR", header)]
    if palette is not None:
        chunks.append(png_chunk(b"PLTE", b"".join(bytes(colour) for colour in palette)))
    if transparency is not None:
        chunks.append(png_chunk(b"tRNS", bytes(transparency)))
    chunks.append(png_chunk(b"IDAT", zlib.compress(raw, 9)))
    chunks.append(png_chunk(b"IEND", b""))
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + b"".join(chunks))


# Background: blue tones only, the red channel is 0 everywhere.
BACKGROUND_WIDTH = 326
BACKGROUND_HEIGHT = 131
CENTRE_CYAN = (0, 255, 255)
EDGE_NAVY = (0, 3, 103)
FRAME_BLUE = (0, 67, 175)
FRAME_LINE = 2          # width of each frame line in pixels
INNER_LINE_OFFSET = 5   # the inner line starts this far inside the outer one


def background_pixel(x, y):
    edge = min(x, y, BACKGROUND_WIDTH - 1 - x, BACKGROUND_HEIGHT - 1 - y)
    if edge < FRAME_LINE or INNER_LINE_OFFSET <= edge < INNER_LINE_OFFSET + FRAME_LINE:
        return FRAME_BLUE
    if edge < INNER_LINE_OFFSET:
        return EDGE_NAVY
    # Box gradient: the level lines are rectangles of the picture's own proportions,
    # so on the wide picture the brightest part is a short horizontal ridge.
    # The two middle columns of the even width are both the centre; t is 1 on the edge pixels.
    centre_x = (BACKGROUND_WIDTH - 1) / 2
    centre_y = (BACKGROUND_HEIGHT - 1) / 2
    dx = max(0.0, abs(x - centre_x) - 0.5) / (centre_x - 0.5)
    dy = max(0.0, abs(y - centre_y) - 0.5) / (centre_y - 0.5)
    t = max(dx, dy)
    return tuple(int(centre + (edge_value - centre) * t + 0.5) for centre, edge_value in zip(CENTRE_CYAN, EDGE_NAVY))


def make_background():
    rows = []
    for y in range(BACKGROUND_HEIGHT):
        rows.append(b"".join(bytes(background_pixel(x, y)) for x in range(BACKGROUND_WIDTH)))
    write_png(HERE / "background.png", BACKGROUND_WIDTH, BACKGROUND_HEIGHT, 2, 8, rows)


# Icon: a small well holding a stack of blocks and a red piece on its way down,
# 32 x 32 in a 16-colour palette, transparent outside the well.
ICON_SIZE = 32
ICON_PALETTE = [
    (0, 0, 0),        # 0 transparent
    (0, 0, 0),        # 1 black: outline, inside of the well, gaps
    (192, 192, 192),  # 2 silver shadow
    (255, 0, 0),      # 3 red
    (0, 255, 0),      # 4 green
    (255, 255, 0),    # 5 yellow
    (255, 0, 255),    # 6 magenta
    (0, 255, 255),    # 7 cyan
]
TRANSPARENT, BLACK, SILVER = 0, 1, 2

# Outline of the well, inclusive pixel bounds; the shadow lies one pixel right and below.
WELL_LEFT, WELL_TOP, WELL_RIGHT, WELL_BOTTOM = 4, 0, 26, 30
BLOCK = 3   # block side in pixels, with one black pixel between blocks
PITCH = BLOCK + 1

# Five columns by seven rows of blocks, top row first; '.' is an empty place.
ICON_BLOCKS = [
    ".R...",
    "RRR..",
    ".....",
    "..MMC",
    "..YMC",
    "GGYMC",
    "GGYYC",
]
BLOCK_COLOURS = {"R": 3, "G": 4, "Y": 5, "M": 6, "C": 7}


def make_icon():
    assert len(ICON_PALETTE) <= 16
    assert WELL_LEFT + 1 + len(ICON_BLOCKS[0]) * PITCH + 1 == WELL_RIGHT
    assert WELL_TOP + 1 + len(ICON_BLOCKS) * PITCH + 1 == WELL_BOTTOM

    pixels = [[TRANSPARENT] * ICON_SIZE for _ in range(ICON_SIZE)]
    for y in range(WELL_TOP, WELL_BOTTOM + 1):
        for x in range(WELL_LEFT, WELL_RIGHT + 1):
            pixels[y][x] = BLACK
    for y in range(WELL_TOP + 1, WELL_BOTTOM + 2):
        pixels[y][WELL_RIGHT + 1] = SILVER
    for x in range(WELL_LEFT + 1, WELL_RIGHT + 2):
        pixels[WELL_BOTTOM + 1][x] = SILVER

    for row, line in enumerate(ICON_BLOCKS):
        for column, mark in enumerate(line):
            if mark == ".":
                continue
            left = WELL_LEFT + 2 + column * PITCH
            top = WELL_TOP + 2 + row * PITCH
            for y in range(top, top + BLOCK):
                for x in range(left, left + BLOCK):
                    pixels[y][x] = BLOCK_COLOURS[mark]

    # Four bits per pixel, two pixels to a byte, high nibble first.
    rows = [bytes((line[x] << 4) | line[x + 1] for x in range(0, ICON_SIZE, 2)) for line in pixels]
    write_png(HERE / "icon.png", ICON_SIZE, ICON_SIZE, 3, 4, rows,
              palette=ICON_PALETTE, transparency=[0])


if __name__ == "__main__":
    make_background()
    make_icon()
