#!/usr/bin/env python3
"""Presses key combinations and clicks on a GNOME session as real input,
through Mutter's remote-desktop service (org.gnome.Mutter.RemoteDesktop on
the session bus).

    press_keys.py COMBINATION|click:X,Y...

Each combination is evdev key codes joined by '+' ("29+56+37" is Ctrl+Alt+K):
pressed in that order, then released in reverse.  "click:X,Y" moves the
pointer to (X, Y) of the screen and clicks its left button there.  The
remote-desktop session lives as long as this process's bus connection, so
one process makes them all.
"""
import sys
import time

from gi.repository import Gio, GLib

MUTTER = "org.gnome.Mutter.RemoteDesktop"
BTN_LEFT = 0x110


def pointer(bus):
    """Where the shell has the pointer (its unsafe mode answers Eval)."""
    (ok, text) = bus.call_sync("org.gnome.Shell", "/org/gnome/Shell", "org.gnome.Shell", "Eval",
                               GLib.Variant("(s)", ("global.get_pointer()",)),
                               GLib.VariantType("(bs)"), Gio.DBusCallFlags.NONE, 5000, None).unpack()
    x, y = text.strip("[]").split(",")[:2]
    return int(x), int(y)


def click(bus, session, interface, x, y):
    # Relative motion is all a session without a screen cast may make: the
    # pointer goes by the distance left, until the shell has it on the spot.
    for _ in range(10):
        px, py = pointer(bus)
        if (px, py) == (x, y):
            break
        call(bus, session, interface, "NotifyPointerMotionRelative", GLib.Variant("(dd)", (x - px, y - py)))
        time.sleep(0.05)
    else:
        raise SystemExit(f"press_keys: the pointer did not reach ({x}, {y})")
    # A toolkit that has just seen the pointer come takes a click once it
    # has seen it move over the spot.
    for dx in (1, -1):
        call(bus, session, interface, "NotifyPointerMotionRelative", GLib.Variant("(dd)", (dx, 0)))
        time.sleep(0.05)
    for state in (True, False):
        call(bus, session, interface, "NotifyPointerButton", GLib.Variant("(ib)", (BTN_LEFT, state)))
        time.sleep(0.15)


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
        if combination.startswith("click:"):
            x, y = combination[len("click:"):].split(",")
            click(bus, session, interface, int(x), int(y))
            time.sleep(0.1)
            continue
        codes = [int(code) for code in combination.split("+")]
        for code in codes:
            call(bus, session, interface, "NotifyKeyboardKeycode", GLib.Variant("(ub)", (code, True)))
        for code in reversed(codes):
            call(bus, session, interface, "NotifyKeyboardKeycode", GLib.Variant("(ub)", (code, False)))
        time.sleep(0.1)
    call(bus, session, interface, "Stop")


if __name__ == "__main__":
    main(sys.argv[1:])
