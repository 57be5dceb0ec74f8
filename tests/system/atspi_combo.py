#!/usr/bin/python3
"""Prints the text each combo box shows in the first showing window of a
running program whose name matches, one line each, as a screen reader reads
them over the accessibility bus (AT-SPI).

Usage: atspi_combo.py APPLICATION WINDOW-NAME-REGEX
"""
import re
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def children(node):
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            yield child


def combos(node, out):
    if node.get_role() == Atspi.Role.COMBO_BOX:
        out.append(node.get_name())
    for child in children(node):
        combos(child, out)


def main():
    application, pattern = sys.argv[1], re.compile(sys.argv[2])
    for app in children(Atspi.get_desktop(0)):
        if app.get_name() != application:
            continue
        for window in children(app):
            if pattern.search(window.get_name() or "") and \
                    window.get_state_set().contains(Atspi.StateType.SHOWING):
                out = []
                combos(window, out)
                print("\n".join(out))
                return 0
    return 1


if __name__ == "__main__":
    sys.exit(main())
