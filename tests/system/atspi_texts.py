#!/usr/bin/python3
"""Prints what a window of a running program says, as a screen reader reads
it over the accessibility bus (AT-SPI): the text of every label and text
field in the first showing window whose name matches, one line each, in the
order the window holds them.

Usage: atspi_texts.py APPLICATION WINDOW-NAME-REGEX [SECONDS]
Waits up to SECONDS (default 10) for the window; exits 1 when none comes.
"""
import re
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def children(node):
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            yield child


def texts(node, out):
    role = node.get_role()
    if role == Atspi.Role.LABEL:
        out.append(node.get_name())
    else:
        if role in (Atspi.Role.TEXT, Atspi.Role.ENTRY) and "Text" in node.get_interfaces():
            out.append(Atspi.Text.get_text(node, 0, Atspi.Text.get_character_count(node)))
    for child in children(node):
        texts(child, out)


def find_window(application, pattern):
    for app in children(Atspi.get_desktop(0)):
        if app.get_name() != application:
            continue
        for window in children(app):
            if not pattern.search(window.get_name() or ""):
                continue
            if window.get_state_set().contains(Atspi.StateType.SHOWING):
                return window
    return None


def main():
    application, pattern = sys.argv[1], re.compile(sys.argv[2])
    limit = float(sys.argv[3]) if len(sys.argv) > 3 else 10.0
    end = time.monotonic() + limit
    while True:
        try:
            window = find_window(application, pattern)
        except gi.repository.GLib.Error:
            window = None
        if window is not None:
            out = []
            texts(window, out)
            for line in out:
                print(line)
            return 0
        if time.monotonic() > end:
            print(f"atspi_texts: no window {pattern.pattern!r} of {application!r}", file=sys.stderr)
            return 1
        time.sleep(0.2)


if __name__ == "__main__":
    sys.exit(main())
