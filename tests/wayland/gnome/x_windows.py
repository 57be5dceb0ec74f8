#!/usr/bin/env python3
"""Prints the names of the mapped X11 windows on the session's XWayland
display ($DISPLAY), one a line, found through libX11 (the GNOME tree has no
X tools of its own).

    x_windows.py
"""
import ctypes
import ctypes.util
import sys

x = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                         ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                         ctypes.POINTER(ctypes.c_uint)]
x.XFree.argtypes = [ctypes.c_void_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XGetWindowProperty.argtypes = [
    ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long, ctypes.c_int,
    ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int),
    ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong),
    ctypes.POINTER(ctypes.POINTER(ctypes.c_ubyte))]


def name_of(display, window):
    """The window's _NET_WM_NAME, else its WM_NAME (Qt writes both in UTF-8)."""
    for atom_name in (b"_NET_WM_NAME", b"WM_NAME"):
        atom = x.XInternAtom(display, atom_name, 1)
        if not atom:
            continue
        kind, fmt = ctypes.c_ulong(), ctypes.c_int()
        count, after = ctypes.c_ulong(), ctypes.c_ulong()
        data = ctypes.POINTER(ctypes.c_ubyte)()
        if x.XGetWindowProperty(display, window, atom, 0, 1024, 0, 0, ctypes.byref(kind),
                                ctypes.byref(fmt), ctypes.byref(count), ctypes.byref(after),
                                ctypes.byref(data)) != 0 or not data:
            continue
        value = bytes(data[i] for i in range(count.value)) if fmt.value == 8 else b""
        x.XFree(data)
        if value:
            return value.decode("utf-8", "replace")
    return None


class Attributes(ctypes.Structure):
    # XWindowAttributes up to map_state; the rest is room to spare.
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                ("height", ctypes.c_int), ("border_width", ctypes.c_int), ("depth", ctypes.c_int),
                ("visual", ctypes.c_void_p), ("root", ctypes.c_ulong), ("c_class", ctypes.c_int),
                ("bit_gravity", ctypes.c_int), ("win_gravity", ctypes.c_int),
                ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int),
                ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                ("map_state", ctypes.c_int), ("rest", ctypes.c_char * 256)]


x.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(Attributes)]


def walk(display, window, out):
    root, parent = ctypes.c_ulong(), ctypes.c_ulong()
    kids, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
    if not x.XQueryTree(display, window, ctypes.byref(root), ctypes.byref(parent),
                        ctypes.byref(kids), ctypes.byref(count)):
        return
    children = [kids[i] for i in range(count.value)]
    if kids:
        x.XFree(kids)
    for child in children:
        attributes = Attributes()
        if x.XGetWindowAttributes(display, child, ctypes.byref(attributes)) and attributes.map_state == 2:
            name = name_of(display, child)
            if name is not None:
                out.append(name)
        walk(display, child, out)


def main():
    display = x.XOpenDisplay(None)
    if not display:
        print("x_windows: no X display", file=sys.stderr)
        return 1
    names = []
    walk(display, x.XDefaultRootWindow(display), names)
    for name in names:
        print(name)
    return 0


if __name__ == "__main__":
    sys.exit(main())
