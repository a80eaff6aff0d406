#!/usr/bin/env python3

# SPDX-FileCopyrightText: The HOPSUMW developers
#
# SPDX-License-Identifier: MIT

"""Draws the setup program's pictures from the emblem's 32 x 32 pixel art
(ui/icons/make_emblem.py), each pixel as a square block, so that they stay
crisp, at the sizes of the controls that show them at 96 and at 144 DPI:

  wizard-96.bmp, wizard-144.bmp  164 x 314 and 246 x 471, the strip on the
                                 left of the welcome and finish pages: the
                                 emblem at 4x and 6x on a pale green that
                                 deepens downwards
  header-96.bmp, header-144.bmp  150 x 57 and 225 x 86, the header of the
                                 other pages: the emblem at 1x and 2x on white
  checks-96.bmp, checks-144.bmp  the components page's check boxes, six of
                                 16 x 16 and of 24 x 24 in a row: none (the
                                 list's unused first picture), clear, ticked,
                                 ticked and fixed, and the last two greyed

The setup program picks the pair for the screen's DPI when it starts. BMP,
24 bits, which is what NSIS's pages load. Run it after changing the emblem;
the outputs are committed. Only the standard library is used.
"""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "ui", "icons"))
import make_emblem  # noqa: E402

WHITE = (0xFF, 0xFF, 0xFF)
MASK = (0xFF, 0x00, 0xFF)    # what the check boxes' list leaves transparent
BORDER = (0x00, 0x60, 0x00)
TICK = (0x00, 0x80, 0x00)
FIXED = (0x84, 0x84, 0x84)   # a ticked box that cannot be cleared
GREYED = (0xC6, 0xC6, 0xBD)
PALE = (0xEE, 0xF6, 0xE6)    # the wizard strip's top
DEEP = (0xA9, 0xD3, 0x8C)    # and its bottom


def wizard(width, height, scale):
    def background(x, y):
        t = y / (height - 1)
        return tuple(round(a + (b - a) * t) for a, b in zip(PALE, DEEP))
    return picture(width, height, background, scale, (width - 32 * scale) // 2, height // 7)


def header(width, height, scale):
    side = 32 * scale
    return picture(width, height, lambda x, y: WHITE, scale,
                   width - side - (height - side) // 2, (height - side) // 2)


def picture(width, height, background, scale, left, top):
    grid = make_emblem.draw()
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            gx, gy = (x - left) // scale, (y - top) // scale
            colour = None
            if 0 <= gx < 32 and 0 <= gy < 32 and x >= left and y >= top:
                colour = make_emblem.PALETTE[grid[gy][gx]]
            row.append(colour or background(x, y))
        rows.append(row)
    return rows


def checks(side):
    """Six check boxes of side x side in a row. The box is 13/16 of the side,
    its border as thick as a pixel of the side's scale (1 at 16, 1 at 24 but
    drawn twice as a 2-pixel tick), with the tick of a checked box drawn as
    a short and a long stroke."""
    scale = side / 16
    box = round(13 * scale)
    left = top = (side - box) // 2 + 1
    line = max(1, round(scale))
    # The tick's strokes on the 16-pixel grid, from the bottom point: down
    # to it from the left, up from it to the right.
    tick = [(4, 8), (5, 9), (6, 10), (7, 9), (8, 8), (9, 7), (10, 6), (11, 5)]

    def one(border, face, mark):
        cells = [[MASK] * side for _ in range(side)]
        if border is None:
            return cells
        for y in range(top, top + box):
            for x in range(left, left + box):
                edge = min(x - left, y - top, left + box - 1 - x, top + box - 1 - y) < line
                cells[y][x] = border if edge else face
        if mark:
            for gx, gy in tick:
                for dy in range(round(3 * scale)):
                    for dx in range(round(scale)):
                        x, y = round(gx * scale) + dx, round(gy * scale) - round(scale) + dy
                        if left + line <= x < left + box - line and top + line <= y < top + box - line:
                            cells[y][x] = mark
        return cells

    states = [one(None, None, None), one(BORDER, WHITE, None), one(BORDER, WHITE, TICK),
              one(FIXED, FIXED, GREYED), one(GREYED, WHITE, None), one(GREYED, WHITE, GREYED)]
    return [sum((state[y] for state in states), []) for y in range(side)]


def write_bmp(rows, path, indexed=False):
    """A bottom-up BMP with a BITMAPINFOHEADER: 24 bits a pixel, or with
    indexed, 8 bits into a palette of the colours used (the check boxes':
    NSIS takes no deeper bitmap for them)."""
    height, width = len(rows), len(rows[0])
    palette = sorted({pixel for row in rows for pixel in row}) if indexed else []
    if indexed:
        index = {colour: i for i, colour in enumerate(palette)}
        stride = (width + 3) & ~3
        pixels = b"".join(bytes(index[p] for p in row).ljust(stride, b"\0") for row in reversed(rows))
    else:
        stride = (3 * width + 3) & ~3
        pixels = b"".join(b"".join(bytes((b, g, r)) for r, g, b in row).ljust(stride, b"\0")
                          for row in reversed(rows))
    colours = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8 if indexed else 24, 0, len(pixels),
                       3780, 3780, len(palette), 0)
    offset = 14 + len(info) + len(colours)
    head = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    with open(path, "wb") as out:
        out.write(head + info + colours + pixels)


if __name__ == "__main__":
    write_bmp(wizard(164, 314, 4), os.path.join(HERE, "wizard-96.bmp"))
    write_bmp(wizard(246, 471, 6), os.path.join(HERE, "wizard-144.bmp"))
    write_bmp(header(150, 57, 1), os.path.join(HERE, "header-96.bmp"))
    write_bmp(header(225, 86, 2), os.path.join(HERE, "header-144.bmp"))
    write_bmp(checks(16), os.path.join(HERE, "checks-96.bmp"), indexed=True)
    write_bmp(checks(24), os.path.join(HERE, "checks-144.bmp"), indexed=True)
