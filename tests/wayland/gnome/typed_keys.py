#!/usr/bin/env python3
"""A GTK 4 window titled "typed keys" on the GNOME session's Wayland
display that writes each key pressed in it to a file, one a line: the
keysym's name and its character ("Cyrillic_ef ф"), "-" for a key without
one.  It shows what the compositor's current layout makes of a key.

    typed_keys.py FILE
"""
import os
import sys

os.environ.setdefault("GTK_A11Y", "none")
import gi  # noqa: E402

gi.require_version("Gtk", "4.0")
gi.require_version("Gdk", "4.0")
from gi.repository import Gdk, Gtk  # noqa: E402

TITLE = "typed keys"


def main(path):
    out = open(path, "a", buffering=1, encoding="utf-8")

    def pressed(_controller, keyval, _keycode, _state):
        code = Gdk.keyval_to_unicode(keyval)
        out.write(f"{Gdk.keyval_name(keyval)} {chr(code) if code else '-'}\n")
        return False

    def activate(app):
        window = Gtk.ApplicationWindow(application=app, title=TITLE)
        window.set_default_size(320, 200)
        keys = Gtk.EventControllerKey()
        keys.set_propagation_phase(Gtk.PropagationPhase.CAPTURE)
        keys.connect("key-pressed", pressed)
        window.add_controller(keys)
        window.present()

    app = Gtk.Application(application_id="org.example.plivona.typedkeys")
    app.connect("activate", activate)
    app.run([])


if __name__ == "__main__":
    main(sys.argv[1])
