#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the game's background picture and its icons (PNG at each size, and SVG) beside this script.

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


# Icon: a small well holding a stack of blocks and a red piece on its way down, designed on a
# 32 x 32 grid of pixels and transparent outside the well. Every size is those rectangles scaled,
# so the 32-pixel picture is the grid itself; the SVG holds them as they are.
ICON_SIZE = 32
ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)
BLACK = (0, 0, 0)           # outline, inside of the well, gaps
SILVER = (192, 192, 192)    # shadow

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
BLOCK_COLOURS = {
    "R": (255, 0, 0),
    "G": (0, 255, 0),
    "Y": (255, 255, 0),
    "M": (255, 0, 255),
    "C": (0, 255, 255),
}


def icon_rectangles():
    """The design as (left, top, right, bottom, colour), right and bottom exclusive, in the
    order they are painted."""
    assert WELL_LEFT + 1 + len(ICON_BLOCKS[0]) * PITCH + 1 == WELL_RIGHT
    assert WELL_TOP + 1 + len(ICON_BLOCKS) * PITCH + 1 == WELL_BOTTOM
    rectangles = [
        (WELL_LEFT, WELL_TOP, WELL_RIGHT + 1, WELL_BOTTOM + 1, BLACK),
        (WELL_RIGHT + 1, WELL_TOP + 1, WELL_RIGHT + 2, WELL_BOTTOM + 2, SILVER),
        (WELL_LEFT + 1, WELL_BOTTOM + 1, WELL_RIGHT + 1, WELL_BOTTOM + 2, SILVER),
    ]
    for row, line in enumerate(ICON_BLOCKS):
        for column, mark in enumerate(line):
            if mark != ".":
                left = WELL_LEFT + 2 + column * PITCH
                top = WELL_TOP + 2 + row * PITCH
                rectangles.append((left, top, left + BLOCK, top + BLOCK, BLOCK_COLOURS[mark]))
    return rectangles


def overlap(low, high, pixel):
    return max(0.0, min(high, pixel + 1) - max(low, pixel))


def render_icon(size):
    """RGBA rows of the design at SIZE pixels: each rectangle covers a pixel by the share of
    its area that it overlaps, painted over what lies below."""
    scale = size / ICON_SIZE
    rgba = [[(0.0, 0.0, 0.0, 0.0)] * size for _ in range(size)]
    for left, top, right, bottom, colour in icon_rectangles():
        left, top, right, bottom = left * scale, top * scale, right * scale, bottom * scale
        red, green, blue = colour
        for y in range(int(top), min(size, int(bottom) + 1)):
            cover_y = overlap(top, bottom, y)
            for x in range(int(left), min(size, int(right) + 1)):
                alpha = cover_y * overlap(left, right, x)
                if alpha <= 0:
                    continue
                r, g, b, a = rgba[y][x]
                out = alpha + a * (1 - alpha)
                keep = a * (1 - alpha)
                rgba[y][x] = ((red * alpha + r * keep) / out, (green * alpha + g * keep) / out,
                              (blue * alpha + b * keep) / out, out)
    return [bytes(min(255, int(v * (255 if i == 3 else 1) + 0.5)) for pixel in line for i, v in enumerate(pixel))
            for line in rgba]


def make_icons():
    folder = HERE / "icons"
    folder.mkdir(exist_ok=True)
    for size in ICON_SIZES:
        write_png(folder / f"spadorn-{size}.png", size, size, 6, 8, render_icon(size))

    shapes = "\n".join(
        f'  <rect x="{left}" y="{top}" width="{right - left}" height="{bottom - top}" '
        f'fill="#{"".join(f"{v:02x}" for v in colour)}"/>'
        for left, top, right, bottom, colour in icon_rectangles())
    (folder / "spadorn.svg").write_text(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!-- SPDX-License-Identifier: GPL-3.0-or-later -->\n"
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{ICON_SIZE}" height="{ICON_SIZE}" '
        f'viewBox="0 0 {ICON_SIZE} {ICON_SIZE}" shape-rendering="crispEdges">\n'
        f"{shapes}\n</svg>\n")


if __name__ == "__main__":
    make_background()
    make_icons()
