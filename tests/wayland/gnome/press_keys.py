#!/usr/bin/env python3
"""Presses key combinations on a GNOME session as real keys, through Mutter's
remote-desktop service (org.gnome.Mutter.RemoteDesktop on the session bus).

    press_keys.py COMBINATION...

Each combination is evdev key codes joined by '+' ("29+56+37" is Ctrl+Alt+K):
pressed in that order, then released in reverse.  The remote-desktop session
lives as long as this process's bus connection, so one process presses them
all.
"""
import sys
import time

from gi.repository import Gio, GLib

MUTTER = "org.gnome.Mutter.RemoteDesktop"


def call(bus, path, interface, method, args=None, reply="()"):
    return bus.call_sync(MUTTER, path, interface, method, args, GLib.VariantType(reply),
                         Gio.DBusCallFlags.NONE, 5000, None)


def main(combinations):
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    (session,) = call(bus, "/org/gnome/Mutter/RemoteDesktop", MUTTER, "CreateSession",
                      reply="(o)").unpack()
    interface = MUTTER + ".Session"
    call(bus, session, interface, "Start")
    # Mutter takes a moment before the session's virtual keyboard counts.
    time.sleep(0.5)
    for combination in combinations:
        codes = [int(code) for code in combination.split("+")]
        for code in codes:
            call(bus, session, interface, "NotifyKeyboardKeycode", GLib.Variant("(ub)", (code, True)))
        for code in reversed(codes):
            call(bus, session, interface, "NotifyKeyboardKeycode", GLib.Variant("(ub)", (code, False)))
        time.sleep(0.1)
    call(bus, session, interface, "Stop")


if __name__ == "__main__":
    main(sys.argv[1:])
