#!/usr/bin/env python3
"""Finds the program's tray icon in a picture of the screen: the key cap's
cyan face (from (120, 255, 255) to (0, 190, 220)), where the picture taken
before the program started had none.  Prints the centre "X Y" of the
rightmost such patch of an icon's size (12 pixels or more, less than 64 a
side: the editor's cyan panel, or what a busy screen still shows of it, is
not the icon; and on each of the desktops the notification area stands
right of the task buttons, which show the same picture), or nothing when
there is none.
    tray_icon.py BEFORE.xwd AFTER.xwd"""
import struct
import sys


def pixels(path):
    data = open(path, "rb").read()
    f = struct.unpack(">25I", data[:100])
    header, width, height, order, bpp, stride, ncolors = f[0], f[4], f[5], f[7], f[11], f[12], f[19]
    if bpp not in (24, 32):
        raise SystemExit(f"{path}: only 24- or 32-bit pictures")
    return data[header + 12 * ncolors:], width, height, stride, bpp // 8, order


def cyan(buf, offset, order):
    if order == 0:  # least significant byte first: B G R
        b, g, r = buf[offset], buf[offset + 1], buf[offset + 2]
    else:
        r, g, b = buf[offset + 1], buf[offset + 2], buf[offset + 3]
    return r <= 140 and g >= 180 and b >= 200 and g - r >= 60


def main():
    before, w, h, stride, step, order = pixels(sys.argv[1])
    after, w2, h2, _, _, _ = pixels(sys.argv[2])
    if (w, h) != (w2, h2):
        raise SystemExit("the pictures differ in size")
    found = set()
    for y in range(h):
        row = y * stride
        for x in range(w):
            o = row + x * step
            if cyan(after, o, order) and not cyan(before, o, order):
                found.add((x, y))
    # The rightmost patch of neighbouring pixels the size of an icon.
    best = []
    seen = set()
    for start in found:
        if start in seen:
            continue
        patch, todo = [], [start]
        seen.add(start)
        while todo:
            x, y = todo.pop()
            patch.append((x, y))
            for n in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
                if n in found and n not in seen:
                    seen.add(n)
                    todo.append(n)
        xs = [p[0] for p in patch]
        ys = [p[1] for p in patch]
        if max(xs) - min(xs) >= 64 or max(ys) - min(ys) >= 64:
            continue
        if len(patch) >= 12 and (not best or min(xs) > min(p[0] for p in best)):
            best = patch
    if not best:
        return
    xs = [p[0] for p in best]
    ys = [p[1] for p in best]
    print((min(xs) + max(xs)) // 2, (min(ys) + max(ys)) // 2)


main()
