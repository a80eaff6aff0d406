#!/usr/bin/env python3

# SPDX-FileCopyrightText: The HOPSUMW developers
#
# SPDX-License-Identifier: MIT

"""Writes hopsumw.ico, the Windows executable's icon, from the emblem's PNG
pictures: the pixel art beside this script (hopsumw-32.png, the 16-colour
32 x 32 picture the windows use, and hopsumw-16.png and hopsumw-24.png, drawn
for their size by make_emblem.py) and the other sizes Explorer and the
taskbar ask for at 100 to 200 % scale (20, 40, 48, 64 and 256), each rendered
at its own size from the scalable drawing, packaging/icons/hopsumw-<size>.png,
not shrunk from another picture. Each picture goes in as it is,
PNG-compressed, which Windows reads from Vista on.

Run it from anywhere after changing the pictures; the output is committed.
Only the standard library is used.
"""
import os
import re
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
RENDERED = os.path.join(HERE, "..", "..", "packaging", "icons")
SIZES = (16, 20, 24, 32, 40, 48, 64, 256)


def png_size(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        raise ValueError("not a PNG")
    return struct.unpack(">II", data[16:24])


def main():
    pictures = []
    sources = [(HERE, name) for name in sorted(os.listdir(HERE))]
    sources += [(RENDERED, name) for name in sorted(os.listdir(RENDERED))]
    for folder, name in sources:
        match = re.fullmatch(r"hopsumw-(\d+)\.png", name)
        if match and int(match.group(1)) in SIZES:
            with open(os.path.join(folder, name), "rb") as f:
                data = f.read()
            width, height = png_size(data)
            if width != height or width != int(match.group(1)) or width > 256:
                raise ValueError(f"{name}: {width} x {height}")
            pictures.append((width, data))
    pictures.sort()
    if [size for size, _ in pictures] != list(SIZES):
        raise ValueError(f"pictures of {[size for size, _ in pictures]} px, not {list(SIZES)}")

    header = struct.pack("<HHH", 0, 1, len(pictures))
    offset = len(header) + 16 * len(pictures)
    entries, images = b"", b""
    for size, data in pictures:
        edge = 0 if size == 256 else size  # 0 stands for 256
        entries += struct.pack("<BBBBHHII", edge, edge, 0, 0, 1, 32, len(data), offset)
        images += data
        offset += len(data)
    with open(os.path.join(HERE, "hopsumw.ico"), "wb") as f:
        f.write(header + entries + images)


if __name__ == "__main__":
    main()
