#!/usr/bin/env python3
"""Prints a checksum of the pixels of one rectangle of an xwd picture (a 24-
or 32-bit ZPixmap, as xwd takes of a TrueColor X display), so that a test
can tell whether that part of a window changed, and whether it is all one
colour (a window not painted yet), "SUM one" or "SUM many":
    region_sum.py IN.xwd X Y WIDTH HEIGHT"""
import hashlib
import struct
import sys


def region_sum(source, x, y, width, height):
    data = open(source, "rb").read()
    fields = struct.unpack(">25I", data[:100])
    header_size, pixmap_format, full_width, full_height = fields[0], fields[2], fields[4], fields[5]
    bits_per_pixel, bytes_per_line, ncolors = fields[11], fields[12], fields[19]
    if pixmap_format != 2 or bits_per_pixel not in (24, 32):
        raise SystemExit(f"{source}: only 24- or 32-bit ZPixmap pictures")
    step = bits_per_pixel // 8
    pixels = data[header_size + 12 * ncolors:]
    right, bottom = min(x + width, full_width), min(y + height, full_height)
    digest = hashlib.sha1()
    first, many = None, False
    for row in range(max(y, 0), bottom):
        start = row * bytes_per_line
        line = pixels[start + max(x, 0) * step:start + right * step]
        digest.update(line)
        first = line[:step] if first is None else first
        many = many or line != first * (len(line) // step)
    return f"{digest.hexdigest()} {'many' if many else 'one'}"


if __name__ == "__main__":
    print(region_sum(sys.argv[1], *(int(v) for v in sys.argv[2:6])))
