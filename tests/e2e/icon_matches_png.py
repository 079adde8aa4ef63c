#!/usr/bin/env python3
# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

"""Compares a window's _NET_WM_ICON, as `xprop -notype -f _NET_WM_ICON 32c _NET_WM_ICON` prints
it, with the PNGs it was made from: every rendering of a PNG's size must show that PNG's pixels
(on a scaled display Qt sends larger sizes, so a PNG's size may be missing; one must be there).
The PNGs are decoded here, independently of Qt (8-bit RGBA, not interlaced, as the icons are).
Colours are compared where the pixel is at least half opaque, within 2 for the rounding of
premultiplied alpha; alpha exactly. Prints what differs and exits 1; exits 0 when all match."""

import struct
import sys
import zlib


def png_rgba(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", f"{path}: not a PNG"
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    assert (depth, colour, interlace) == (8, 6, 0), f"{path}: not 8-bit RGBA without interlace"
    raw, stride, rows, previous = zlib.decompress(idat), width * 4, [], bytearray(width * 4)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        row = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = row[i - 4] if i >= 4 else 0
            up = previous[i]
            corner = previous[i - 4] if i >= 4 else 0
            if kind == 1:
                row[i] = (row[i] + left) & 0xFF
            elif kind == 2:
                row[i] = (row[i] + up) & 0xFF
            elif kind == 3:
                row[i] = (row[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                best = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                row[i] = (row[i] + best) & 0xFF
        rows.append(row)
        previous = row
    return width, height, b"".join(rows)


def icon_renderings(text):
    values = [int(v) for v in text.split("=", 1)[1].replace(",", " ").split()]
    renderings, pos = {}, 0
    while pos + 2 <= len(values):
        width, height = values[pos], values[pos + 1]
        renderings[(width, height)] = values[pos + 2:pos + 2 + width * height]
        pos += 2 + width * height
    return renderings


def main():
    renderings = icon_renderings(open(sys.argv[1]).read())
    problems, compared = [], 0
    for path in sys.argv[2:]:
        width, height, rgba = png_rgba(path)
        shown = renderings.get((width, height))
        if shown is None:
            continue
        compared += 1
        if len(shown) != width * height:
            problems.append(f"the {width}x{height} rendering is cut short")
            continue
        for i, argb in enumerate(shown):
            r, g, b, a = rgba[i * 4:i * 4 + 4]
            got = ((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF, argb >> 24)
            far = got[3] != a or (a >= 128 and max(abs(x - y) for x, y in zip(got, (r, g, b))) > 2)
            if far:
                problems.append(f"{path}: pixel {i % width},{i // width} is ARGB {got[3]},"
                                f"{got[0]},{got[1]},{got[2]}, the PNG has {a},{r},{g},{b}")
                break
    if compared == 0:
        problems.append(f"no rendering of a PNG's size among {sorted(renderings)}")
    print("\n".join(problems))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
