#!/usr/bin/env python3

# SPDX-FileCopyrightText: The HOPSUMW developers
#
# SPDX-License-Identifier: MIT

"""Draws the launcher's emblem as a scalable picture and renders the larger
sizes of the desktop's icon theme from it:

  hopsumw.svg        the hop cone on its stem with one leaf, in vector form
  hopsumw-<N>.png    the same picture rendered at N x N, for N in SIZES

It is the drawing of ui/icons/make_emblem.py (the windows' 32 x 32, 16-colour
icon, which the theme keeps as its 32 x 32 size) on the same 32-unit grid and
in the same colours: a cone with a rounded top, widest a little above the
middle and tapering to a point, tiled with bracts in rows four units apart
and each row shifted by half a bract, lupulin glints between them, a black
outline; the stem rising from the top and bending right, a lobed leaf to its
left. Here the bracts are rounded scales, each overlapping the row beneath,
and the edges are smooth curves, so the larger sizes are drawn rather than
enlarged pixels.

Run it after changing the drawing; the outputs are committed, so a build needs
no renderer. Rendering needs rsvg-convert (Debian's librsvg2-bin).
"""
import os
import subprocess

# 48 and up for the desktop's icon theme; 20 and 40 as well for the Windows
# executable's icon (ui/icons/make_ico.py). Its 16, 24 and 32 px pictures are
# pixel art drawn for their size (ui/icons/make_emblem.py): a smooth curve
# rendered that small blurs into a blot with no edge.
SIZES = (20, 40, 48, 64, 128, 256)

# The colours of the 32 x 32 icon, from the VGA palette.
BLACK = "#000000"
DARK_GREEN = "#008000"
GREEN = "#00FF00"
OLIVE = "#808000"
YELLOW = "#FFFF00"

AXIS = 15.5           # the cone's vertical axis
TOP, WIDEST, BOTTOM = 8, 15, 30


def cone_half_width(y):
    """The 32 x 32 icon's half width of the cone at height y, as a smooth
    function: 3 at the top, 8.5 at its widest, nothing at the bottom."""
    if y <= WIDEST:
        t = (y - TOP) / (WIDEST - TOP)
        return 3 + 5.5 * (1 - (1 - t) ** 2)
    t = min(1.0, (y - WIDEST) / (BOTTOM + 1 - WIDEST))
    return 8.5 * (1 - t ** 1.6)


def f(v):
    return f"{v:.2f}".rstrip("0").rstrip(".")


def cone_path():
    """The cone's edge, half a unit outside the icon's coloured pixels, where
    its black outline runs: down the right side, round the bottom point, up the
    left side and over a domed top."""
    right = []
    y = TOP
    while y <= BOTTOM + 1:
        right.append((AXIS + 0.5 + cone_half_width(y), y + 0.5))
        y += 0.5
    left = [(2 * AXIS + 1 - x, y) for x, y in reversed(right)]
    pts = right + left
    d = f"M{f(pts[0][0])} {f(pts[0][1])}"
    d += "".join(f"L{f(x)} {f(y)}" for x, y in pts[1:])
    # The top: from the left shoulder over a low dome to the right shoulder.
    lx, ly = left[-1]
    rx, ry = right[0]
    d += f"C{f(lx)} {f(ly - 1.6)} {f(rx)} {f(ry - 1.6)} {f(rx)} {f(ry)}Z"
    return d


def bract(x0, y0):
    """One bract: a scale six units wide whose rounded tip hangs a unit over
    the row beneath, its face lit from the left, its right side in shadow,
    an olive tip at the bottom."""
    w, h = 6.0, 4.0
    cx = x0 + w / 2
    outline = (f"M{f(x0)} {f(y0)}H{f(x0 + w)}V{f(y0 + 1.6)}"
               f"C{f(x0 + w)} {f(y0 + h)} {f(cx + 1)} {f(y0 + h + 0.8)} {f(cx)} {f(y0 + h + 0.9)}"
               f"C{f(cx - 1)} {f(y0 + h + 0.8)} {f(x0)} {f(y0 + h)} {f(x0)} {f(y0 + 1.6)}Z")
    face = (f"M{f(x0 + 0.35)} {f(y0)}H{f(x0 + w - 1.6)}V{f(y0 + 1.4)}"
            f"C{f(x0 + w - 1.6)} {f(y0 + 3.0)} {f(cx + 0.2)} {f(y0 + 3.7)} {f(cx - 0.3)} {f(y0 + 3.8)}"
            f"C{f(cx - 1.2)} {f(y0 + 3.6)} {f(x0 + 0.35)} {f(y0 + 2.8)} {f(x0 + 0.35)} {f(y0 + 1.4)}Z")
    tip = (f"M{f(cx - 1.1)} {f(y0 + h + 0.1)}"
           f"Q{f(cx)} {f(y0 + h - 0.5)} {f(cx + 1.1)} {f(y0 + h + 0.1)}"
           f"Q{f(cx + 0.5)} {f(y0 + h + 0.85)} {f(cx)} {f(y0 + h + 0.9)}"
           f"Q{f(cx - 0.5)} {f(y0 + h + 0.85)} {f(cx - 1.1)} {f(y0 + h + 0.1)}Z")
    return (f'<path d="{outline}" fill="{DARK_GREEN}" stroke="{BLACK}" stroke-width="0.25"/>'
            f'<path d="{face}" fill="{GREEN}"/>'
            f'<path d="{tip}" fill="{OLIVE}"/>')


def bracts():
    """Rows of bracts from the bottom up, so that each row's tips lie over the
    row beneath, as on the cone; every other row is shifted by half a bract."""
    rows = []
    for row in reversed(range((BOTTOM + 1 - TOP) // 4 + 1)):
        y0 = TOP + 4 * row - 0.8
        shift = 0 if row % 2 == 0 else 3
        x0 = -shift
        scales = []
        while x0 < 32:
            scales.append(bract(float(x0), y0))
            x0 += 6
        rows.append("".join(scales))
    return "\n    ".join(rows)


def glints():
    spots = ((12, 14), (18, 18), (14, 22), (19, 12), (11, 19))
    return "".join(f'<circle cx="{f(x + 0.5)}" cy="{f(y + 0.6)}" r="0.6" fill="{YELLOW}"/>'
                   for x, y in spots)


LEAF = ("M16.3 5.6"
        "C15.2 6.9 13.6 7.5 11.6 7.4"
        "C9.6 7.4 8.4 6.9 7.6 6.0"
        "C6.5 5.0 6.1 4.2 6.3 3.6"
        "C7.1 3.0 7.9 2.2 8.5 1.4"
        "C9.2 0.9 10.2 1.0 10.7 1.7"
        "C11.3 2.6 11.7 3.4 12.2 3.7"
        "C12.8 3.0 13.4 2.3 14.4 2.1"
        "C15.4 2.0 16.0 2.6 15.7 3.4"
        "C15.5 4.2 15.6 5.0 16.3 5.6Z")
LEAF_SHADOW = ("M16.3 5.6"
               "C15.2 6.9 13.6 7.5 11.6 7.4"
               "C9.6 7.4 8.4 6.9 7.6 6.0"
               "C9.6 6.3 12.8 6.0 16.3 5.6Z")
LEAF_VEINS = "M16.3 5.5C14.0 5.5 12.0 5.4 10.3 4.9M12.4 5.4C11.4 4.1 10.2 2.8 9.4 1.9M14.2 5.4C14.3 4.5 14.6 3.5 14.9 2.8"
STEM = "M15.5 8.2C15.4 7.1 15.3 6.2 15.9 5.3C16.6 4.3 16.8 3.4 17.6 2.8C18.3 2.3 19.2 2.4 20.1 2.5"


def svg():
    return f"""<?xml version="1.0" encoding="UTF-8"?>
<!--
SPDX-FileCopyrightText: The HOPSUMW developers

SPDX-License-Identifier: MIT
-->
<!-- Made by packaging/icons/make_icons.py; change the script, not this file. -->
<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 32 32">
  <title>HOPSUMW</title>
  <defs>
    <clipPath id="cone"><path d="{cone_path()}"/></clipPath>
  </defs>
  <path d="{STEM}" fill="none" stroke="{BLACK}" stroke-width="1.5" stroke-linecap="round"/>
  <path d="{STEM}" fill="none" stroke="{OLIVE}" stroke-width="0.9" stroke-linecap="round"/>
  <path d="{LEAF}" fill="{GREEN}"/>
  <path d="{LEAF_SHADOW}" fill="{DARK_GREEN}"/>
  <path d="{LEAF_VEINS}" fill="none" stroke="{OLIVE}" stroke-width="0.6" stroke-linecap="round"/>
  <path d="{LEAF}" fill="none" stroke="{BLACK}" stroke-width="0.8" stroke-linejoin="round"/>
  <g clip-path="url(#cone)">
    <rect x="0" y="0" width="32" height="32" fill="{DARK_GREEN}"/>
    {bracts()}
    {glints()}
  </g>
  <path d="{cone_path()}" fill="none" stroke="{BLACK}" stroke-width="1" stroke-linejoin="round"/>
</svg>
"""


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    picture = os.path.join(here, "hopsumw.svg")
    with open(picture, "w") as out:
        out.write(svg())
    for size in SIZES:
        subprocess.run(["rsvg-convert", "--width", str(size), "--height", str(size),
                        "--output", os.path.join(here, f"hopsumw-{size}.png"), picture],
                       check=True)
