#!/usr/bin/env python3
"""Writes a picture of the whole X screen, as the display shows it, in the
xwd format that xwd2png.py and region_sum.py read:
    screen_xwd.py OUT.xwd

`xwd -root` is not used for this: with the program's windows on the screen
(every Qt window has a colormap of its own) its picture showed a box over
the editor black, or as the editor beneath, although the screen (Xvfb's
framebuffer) and a plain GetImage of the root window showed the box whole.
Here the whole screen is read at once with one GetImage of the root."""
import ctypes
import struct
import sys

Z_PIXMAP = 2


class XImage(ctypes.Structure):
    _fields_ = [
        ("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
        ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
        ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
        ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
        ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int),
        ("red_mask", ctypes.c_ulong), ("green_mask", ctypes.c_ulong),
        ("blue_mask", ctypes.c_ulong),
    ]


def main(target):
    xlib = ctypes.CDLL("libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XDefaultRootWindow.restype = ctypes.c_ulong
    xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    xlib.XDefaultScreen.argtypes = [ctypes.c_void_p]
    xlib.XDisplayWidth.argtypes = [ctypes.c_void_p, ctypes.c_int]
    xlib.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
    xlib.XGetImage.restype = ctypes.POINTER(XImage)
    xlib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                               ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = xlib.XOpenDisplay(None)
    if not display:
        raise SystemExit("screen_xwd.py: cannot open the display")
    screen = xlib.XDefaultScreen(display)
    width, height = xlib.XDisplayWidth(display, screen), xlib.XDisplayHeight(display, screen)
    image = xlib.XGetImage(display, xlib.XDefaultRootWindow(display), 0, 0, width, height,
                           0xFFFFFFFF, Z_PIXMAP)
    if not image:
        raise SystemExit("screen_xwd.py: the server gave no picture of the screen")
    im = image.contents
    if im.bits_per_pixel not in (24, 32):
        raise SystemExit(f"screen_xwd.py: {im.bits_per_pixel} bits a pixel, not 24 or 32")
    pixels = ctypes.string_at(im.data, im.bytes_per_line * im.height)
    name = b"screen\0"
    header_size = 100 + len(name)
    # The xwd file header (version 7): 25 big-endian 32-bit fields.
    header = struct.pack(
        ">25I", header_size, 7, Z_PIXMAP, im.depth, im.width, im.height, 0, im.byte_order,
        im.bitmap_unit, im.bitmap_bit_order, im.bitmap_pad, im.bits_per_pixel,
        im.bytes_per_line, 4, im.red_mask, im.green_mask, im.blue_mask, 8, 256, 0,
        im.width, im.height, 0, 0, 0)
    with open(target, "wb") as out:
        out.write(header + name + pixels)
    xlib.XCloseDisplay(display)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    main(sys.argv[1])
