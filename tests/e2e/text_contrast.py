#!/usr/bin/env python3
# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

"""The contrast of the text in each area of a screenshot, from its pixels.

Usage: text_contrast.py picture.ppm MINIMUM AREA...
An AREA is NAME:X,Y,W,H in the picture's pixels, optionally followed by :text=#rrggbb and/or
:face=#rrggbb for colours that must be drawn exactly so. In each area the face is the commonest
colour and the text colour the one that contrasts most with it (the full ink of the glyphs;
their antialiased edges lie between the two). Prints one line per area and exits 1 when an area
holds no text, contrasts less than MINIMUM or shows other colours than it must.
"""

import sys


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields = []
    position = 0
    while len(fields) < 4:
        while data[position:position + 1].isspace():
            position += 1
        if data[position:position + 1] == b"#":
            position = data.index(b"\n", position)
            continue
        end = position
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[position:end])
        position = end
    if fields[0] != b"P6" or int(fields[3]) != 255:
        raise SystemExit(f"{path}: not an 8-bit binary PPM")
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[position + 1:]


def linear(channel):
    c = channel / 255
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def luminance(rgb):
    r, g, b = rgb
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b)


def ratio(a, b):
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def parse_colour(text):
    value = int(text.lstrip("#"), 16)
    return (value >> 16 & 255, value >> 8 & 255, value & 255)


def hex_colour(rgb):
    return "#%02x%02x%02x" % rgb


def main():
    path, minimum, *areas = sys.argv[1:]
    minimum = float(minimum)
    width, height, pixels = read_ppm(path)
    failed = False
    for area in areas:
        name, box, *wanted = area.split(":")
        x, y, w, h = (int(v) for v in box.split(","))
        if x < 0 or y < 0 or x + w > width or y + h > height:
            raise SystemExit(f"{name}: area {box} lies outside the {width}x{height} picture")
        counts = {}
        for row in range(y, y + h):
            start = (row * width + x) * 3
            line = pixels[start:start + w * 3]
            for i in range(0, len(line), 3):
                rgb = (line[i], line[i + 1], line[i + 2])
                counts[rgb] = counts.get(rgb, 0) + 1
        face = max(counts, key=counts.get)
        text = max(counts, key=lambda c: ratio(c, face))
        contrast = ratio(text, face)
        problems = []
        if contrast < 1.5:
            problems.append("no text")
        elif contrast < minimum:
            problems.append(f"below {minimum}")
        for expectation in wanted:
            role, colour = expectation.split("=")
            seen = text if role == "text" else face
            if seen != parse_colour(colour):
                problems.append(f"{role} is not {colour}")
        failed |= bool(problems)
        print(f"{name:10} text {hex_colour(text)} on {hex_colour(face)} {contrast:5.2f}:1"
              + (f"  FAIL: {', '.join(problems)}" if problems else ""))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
