#!/usr/bin/env python3

# SPDX-FileCopyrightText: The HOPSUMW developers
#
# SPDX-License-Identifier: MIT

"""Draws the calculator's emblem, a hop cone on its stem with one leaf, in the
16-colour VGA palette on a 32 x 32 grid, and writes it three ways:

  hopsumw.xpm      the 32 x 32 picture the program embeds
  hopsumw-32.png   the same pixels for the desktop's icon theme
  hopsumw-128.png  each pixel as a 4 x 4 block (nearest neighbour) for HiDPI docks

and writes the 16 x 16 and 24 x 24 pictures drawn for their size,
hopsumw-16.png and hopsumw-24.png, which the Windows executable's icon
carries (make_ico.py).

Run it from anywhere after changing the drawing; the outputs are committed.
Only the standard library is used.
"""
import os
import struct
import zlib

SIZE = 32
SCALE = 4

# The subset of the VGA palette the drawing uses, by XPM character.
PALETTE = {
    ".": None,          # transparent
    "k": (0x00, 0x00, 0x00),  # black: outline
    "g": (0x00, 0x80, 0x00),  # dark green: bract shadow, leaf
    "G": (0x00, 0xFF, 0x00),  # green: bract face
    "o": (0x80, 0x80, 0x00),  # olive: stem, bract tips
    "y": (0xFF, 0xFF, 0x00),  # yellow: lupulin glints
}


def cone_half_width(y):
    """Half width of the cone at row y: a rounded top, widest a little above
    the middle, tapering to a point at the bottom."""
    top, widest, bottom = 8, 15, 30
    if y < top or y > bottom:
        return -1
    if y <= widest:
        t = (y - top) / (widest - top)
        return round(3 + 5.5 * (1 - (1 - t) ** 2))
    t = (y - widest) / (bottom - widest)
    return round(8.5 * (1 - t ** 1.6))


# The small sizes Windows shows in lists, title bars and the taskbar, drawn
# pixel by pixel for their size in the same palette and style: a black
# outline closed round the cone, rows of bracts with shaded sides and olive
# tips, a glint or two, the stem bending right and a leaf to its left. Scaled
# down from the 32 x 32 picture they would lose the outline and turn to a
# blot.
SMALL_16 = [
    "................",
    "..kk.....oo.....",
    ".kGGk...o.......",
    "kGGgoooo........",
    ".kkk..kkk.......",
    "....kkGgGkk.....",
    "...kGGGgGGGk....",
    "..kggooggoogk...",
    "..kGGyGGGgGGk...",
    "..kGGgGGGgGGk...",
    "..kooggooggok...",
    "...kGGGgGyGk....",
    "....kGGgGGk.....",
    ".....koggk......",
    "......kGk.......",
    ".......k........",
]

SMALL_24 = [
    "........................",
    ".....kk.kk.....oo.......",
    "....kGgkGgk...o.........",
    "...kGGggggk..o..........",
    "....kGgoooooo...........",
    ".....kkggkk.o...........",
    ".......kkkkkkk..........",
    ".......kkGGgGGkk........",
    "......kgGGGgGGygk.......",
    ".....koggooggooggk......",
    "....kgGGGgGGGgGGGgk.....",
    "....kgGGygGGGgGGGgk.....",
    "....kggooggooggoogk.....",
    "....kGGgGGGgGGGgGGk.....",
    "....kGGgGGGgGyGgGGk.....",
    "....kooggooggooggok.....",
    ".....kGGGgGGGgGGGk......",
    "......kGGgyGGgGGk.......",
    "......kooggooggok.......",
    ".......kGGGgGGGk........",
    "........kGGgGGk.........",
    ".........koggk..........",
    "..........kGk...........",
    "...........k............",
]


def draw():
    grid = [["." for _ in range(SIZE)] for _ in range(SIZE)]
    cx = 15.5

    # Bracts: overlapping scales in rows four pixels apart, each row shifted
    # by half a scale so they interlock like roof tiles.
    for y in range(SIZE):
        hw = cone_half_width(y)
        if hw < 0:
            continue
        for x in range(SIZE):
            if abs(x + 0.5 - cx) > hw:
                continue
            row = (y - 8) // 4
            shift = 0 if row % 2 == 0 else 3
            u = (x + shift) % 6        # position across the scale, 0..5
            v = (y - 8) % 4            # position down the scale, 0..3
            if v == 3 and u in (2, 3):
                c = "o"                # the scale's tip
            elif (v == 3 and u in (1, 4)) or (v == 2 and u in (0, 5)):
                c = "g"                # its rim, shaded
            elif u == 5 or (u == 4 and v >= 1):
                c = "g"                # the side turned away from the light
            else:
                c = "G"
            grid[y][x] = c
    # Glints of lupulin between a few scales.
    for x, y in ((12, 14), (18, 18), (14, 22), (19, 12), (11, 19)):
        grid[y][x] = "y"

    # Black outline round the cone.
    inside = [[grid[y][x] != "." for x in range(SIZE)] for y in range(SIZE)]
    for y in range(SIZE):
        for x in range(SIZE):
            if inside[y][x]:
                continue
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                nx, ny = x + dx, y + dy
                if 0 <= nx < SIZE and 0 <= ny < SIZE and inside[ny][nx]:
                    grid[y][x] = "k"
                    break

    # Stem rising from the top of the cone and bending right.
    for x, y in ((15, 7), (15, 6), (16, 5), (16, 4), (17, 3), (18, 2), (19, 2)):
        grid[y][x] = "o"
    # A leaf on the stem, to the left: dark green with a black edge.
    leaf = [
        "...kk.....",
        "..kGgk.kk.",
        ".kGGgkkGgk",
        "kGGGgggggk",
        ".kGGgooooo",
        "..kkgggkk.",
        "....kkk...",
    ]
    ox, oy = 6, 1
    for j, line in enumerate(leaf):
        for i, c in enumerate(line):
            if c != ".":
                grid[oy + j][ox + i] = c
    return grid


def write_xpm(grid, path):
    keys = sorted(PALETTE)
    lines = [
        "/* XPM */",
        "static const char *hopsumw_xpm[] = {",
        f'"{SIZE} {SIZE} {len(keys)} 1",',
    ]
    for k in keys:
        rgb = PALETTE[k]
        colour = "None" if rgb is None else "#%02X%02X%02X" % rgb
        lines.append(f'"{k} c {colour}",')
    rows = ['"' + "".join(r) + '"' for r in grid]
    lines.append(",\n".join(rows))
    lines.append("};")
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def write_png(grid, scale, path):
    """An 8-bit RGBA PNG with each grid cell as a scale x scale block."""
    raw = bytearray()
    for row in grid:
        line = bytearray([0])  # filter type: none
        for c in row:
            rgb = PALETTE[c]
            px = bytes((0, 0, 0, 0)) if rgb is None else bytes(rgb + (255,))
            line += px * scale
        raw += bytes(line) * scale
    side = len(grid) * scale

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    g = draw()
    write_xpm(g, os.path.join(here, "hopsumw.xpm"))
    write_png(g, 1, os.path.join(here, "hopsumw-32.png"))
    write_png(g, SCALE, os.path.join(here, "hopsumw-128.png"))
    for name, grid in (("hopsumw-16.png", SMALL_16), ("hopsumw-24.png", SMALL_24)):
        write_png([list(row) for row in grid], 1, os.path.join(here, name))
