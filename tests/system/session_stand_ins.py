#!/usr/bin/python3
"""Stands in for a desktop's session manager on the session bus, or for
logind on the system bus (DBUS_SYSTEM_BUS_ADDRESS), and writes each call it
gets into a file: "INTERFACE.METHOD ARGUMENTS".  A stand-in named with
":refuse" answers as a system that does not allow it.

Usage: session_stand_ins.py OUT-FILE NAME[:refuse]...
NAME is one of xfce, kde, ksmserver, mate, lxqt, gnome, logind, or none.  Prints
"ready" once every name is owned."""
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)

# service, object, interface, method, its argument signature, and the bus.
STAND_INS = {
    "xfce": ("org.xfce.SessionManager", "/org/xfce/SessionManager", "org.xfce.Session.Manager",
             "Shutdown", "b", "session"),
    "kde": ("org.kde.Shutdown", "/Shutdown", "org.kde.Shutdown", "logoutAndShutdown", "", "session"),
    "ksmserver": ("org.kde.ksmserver", "/KSMServer", "org.kde.KSMServerInterface", "logout", "iii",
                  "session"),
    "mate": ("org.mate.SessionManager", "/org/mate/SessionManager", "org.mate.SessionManager",
             "Shutdown", "", "session"),
    "lxqt": ("org.lxqt.session", "/LXQtSession", "org.lxqt.session", "powerOff", "", "session"),
    "gnome": ("org.gnome.SessionManager", "/org/gnome/SessionManager", "org.gnome.SessionManager",
              "Shutdown", "", "session"),
    "logind": ("org.freedesktop.login1", "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
               "PowerOff", "b", "system"),
}

out = sys.argv[1]
keep = []


def stand_in(interface, method, signature, refuse):
    def body(*args):
        words = ["%s.%s" % (interface, method)]
        for a in args:
            words.append(("true" if a else "false") if isinstance(a, dbus.Boolean) else str(int(a)))
        with open(out, "a") as f:
            f.write(" ".join(words) + "\n")
        if refuse:
            raise dbus.exceptions.DBusException(
                "Not allowed", name="org.freedesktop.DBus.Error.AccessDenied")
    # dbus-python counts the method's own parameters against its signature.
    params = "".join(", a%d" % i for i in range(len(signature)))
    scope = {"body": body}
    exec("def %s(self%s):\n    body(%s)\n" % (method, params, params[2:]), scope)
    decorated = dbus.service.method(interface, in_signature=signature, out_signature="")(scope[method])
    return type("StandIn", (dbus.service.Object,), {method: decorated})


for wanted in sys.argv[2:]:
    name, _, mode = wanted.partition(":")
    if name == "none":
        continue
    service, path, interface, method, signature, which = STAND_INS[name]
    bus = dbus.SystemBus() if which == "system" else dbus.SessionBus()
    keep.append(dbus.service.BusName(service, bus))
    keep.append(stand_in(interface, method, signature, mode == "refuse")(bus, path))
print("ready", flush=True)
GLib.MainLoop().run()
