#!/usr/bin/env bash
# Runs a command inside a GNOME 48 Wayland session of the Debian 13 tree
# (scripts/build-wayland-tree.sh gnome), isolated as tests/wayland/session.sh
# does it (that script enters the tree, then runs this one inside it in
# place of KDE's start).  In the session: a system bus (Mutter asks it about
# the machine; there is no logind), a private session bus, gnome-shell
# headless on a virtual monitor with XWayland on demand, the desktop portal
# and its GNOME backend, started by the bus as they are asked for.  The
# command runs with WAYLAND_DISPLAY, DISPLAY, XAUTHORITY and
# DBUS_SESSION_BUS_ADDRESS set; its exit status is this script's.
#
#   tests/wayland/gnome/session.sh TREE COMMAND...
set -euo pipefail
if [ -z "${PLIVONA_WAYLAND_DESKTOP:-}" ]; then
  PLIVONA_WAYLAND_DESKTOP=$(realpath "$0") exec bash "$(dirname "$0")/../session.sh" "$@"
fi

# Inside the tree, as root of its own namespaces.
mkdir -p /run/dbus
dbus-daemon --system --fork
rm -rf /run/systemd/seats
export XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=GNOME QT_QPA_PLATFORM=wayland
# The bus passes these on to the services it starts (the portal, the
# approval dialog): Mutter's socket and its XWayland display.
export WAYLAND_DISPLAY=wayland-0 DISPLAY=:0
exec 3>&2
exec dbus-run-session -- bash -c '
  exec 2>&3 3>&-
  # GNOME 51 greets a session of root with a notification banner over the
  # top of the screen: a session here shows none.
  gsettings set org.gnome.desktop.notifications show-banners false
  # The pointer that the tests move (relative motion, which the shell may
  # speed up) can overshoot into the top left corner, which opens the
  # overview, where a click picks a window: no hot corner here.
  gsettings set org.gnome.desktop.interface enable-hot-corners false
  # Unsafe mode lets the session ask the shell about its own state (Eval).
  gnome-shell --unsafe-mode --headless --wayland --virtual-monitor 1280x1024 >/tmp/gnome-shell.log 2>&1 &
  for _ in $(seq 1 200); do
    [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] &&
      gdbus introspect --session --dest org.gnome.Mutter.RemoteDesktop \
        --object-path /org/gnome/Mutter/RemoteDesktop >/dev/null 2>&1 && break
    sleep 0.1
  done
  shell_eval() {
    gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell \
      --method org.gnome.Shell.Eval "$1" 2>/dev/null
  }
  # GNOME opens on its overview, where the shortcuts of applications do not
  # fire.  Once its start-up has ended (left before its end, the shell stays
  # starting up, and lets no shortcut through), the session goes on to the
  # desktop itself, as a user does, and waits until the shell takes
  # shortcuts (its action mode is the normal one, 1).
  for _ in $(seq 1 200); do
    [ "$(shell_eval "Main.layoutManager._startingUp")" = "(true, '"'"'false'"'"')" ] && break
    sleep 0.1
  done
  for _ in $(seq 1 100); do
    shell_eval "Main.overview.hide(); Main.actionMode" | grep -q "'"'"'1'"'"'" && break
    sleep 0.1
  done
  # Mutter starts XWayland when an X11 client first connects, with this key.
  export XAUTHORITY=$(ls "$XDG_RUNTIME_DIR"/.mutter-Xwaylandauth.* 2>/dev/null | head -n1)
  "$@"
' bash "$@" 2>/tmp/session.log
