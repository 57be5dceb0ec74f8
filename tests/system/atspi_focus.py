#!/usr/bin/python3
"""Waits until the keyboard focus of a running program, as a screen reader
sees it over the accessibility bus (AT-SPI), is in a field that covers a
point of the screen: the field a click at that point went to.

Usage: atspi_focus.py APPLICATION X Y [SECONDS]
Waits up to SECONDS (default 10); exits 1, naming what has the focus, when
the focus does not come there.
"""
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

FIELDS = (Atspi.Role.COMBO_BOX, Atspi.Role.TEXT, Atspi.Role.ENTRY)


def children(node):
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            yield child


def focused(node, out):
    """The focused fields under node, with their places on the screen."""
    for child in children(node):
        if child.get_role() in FIELDS and child.get_state_set().contains(Atspi.StateType.FOCUSED):
            box = Atspi.Component.get_extents(child, Atspi.CoordType.SCREEN)
            out.append((child.get_role_name(), child.get_name(), box.x, box.y, box.width, box.height))
        focused(child, out)


def main():
    application, x, y = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    limit = float(sys.argv[4]) if len(sys.argv) > 4 else 10.0
    end = time.monotonic() + limit
    while True:
        fields = []
        try:
            for app in children(Atspi.get_desktop(0)):
                if app.get_name() == application:
                    focused(app, fields)
        except gi.repository.GLib.Error:
            fields = []
        for _, _, left, top, width, height in fields:
            if left <= x < left + width and top <= y < top + height:
                return 0
        if time.monotonic() > end:
            print(f"atspi_focus: the focus of {application!r} is not at ({x}, {y}) but in {fields}",
                  file=sys.stderr)
            return 1
        time.sleep(0.1)


if __name__ == "__main__":
    sys.exit(main())
