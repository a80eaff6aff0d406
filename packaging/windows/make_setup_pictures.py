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


def write_bmp(rows, path):
    """A bottom-up 24-bit BMP with a BITMAPINFOHEADER."""
    height, width = len(rows), len(rows[0])
    stride = (3 * width + 3) & ~3
    pixels = b"".join(b"".join(bytes((b, g, r)) for r, g, b in row).ljust(stride, b"\0")
                      for row in reversed(rows))
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 3780, 3780, 0, 0)
    head = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    with open(path, "wb") as out:
        out.write(head + info + pixels)


if __name__ == "__main__":
    write_bmp(wizard(164, 314, 4), os.path.join(HERE, "wizard-96.bmp"))
    write_bmp(wizard(246, 471, 6), os.path.join(HERE, "wizard-144.bmp"))
    write_bmp(header(150, 57, 1), os.path.join(HERE, "header-96.bmp"))
    write_bmp(header(225, 86, 2), os.path.join(HERE, "header-144.bmp"))
