#!/usr/bin/env bash
# Runs a command inside a sway session of the Debian unstable tree
# (scripts/build-wayland-tree.sh sway-sid), isolated as tests/wayland/session.sh
# does it (that script enters the tree, then runs this one inside it in
# place of KDE's start).  In the session: a private session bus, sway
# headless (wlroots' pixman renderer, no input devices) with XWayland and
# swaybar as the tray host, the desktop portal with its wlroots backend
# (which has no global shortcuts), started by the bus when asked for.  Sway
# sets its children no XDG_CURRENT_DESKTOP and no XDG_SESSION_TYPE, and the
# session gives the command none either.  The command runs with
# WAYLAND_DISPLAY, DISPLAY, SWAYSOCK and DBUS_SESSION_BUS_ADDRESS set, and
# $keymap, the XKB keymap of the session's keyboard (us and ru, as XWayland
# has them); sway's config is $SWAY_CONFIG, which a test may change and
# reload (swaymsg reload; a config without the bar takes the tray away).
#
#   tests/wayland/sway/session.sh TREE COMMAND...
set -euo pipefail
if [ -z "${PLIVONA_WAYLAND_DESKTOP:-}" ]; then
  PLIVONA_WAYLAND_DESKTOP=$(realpath "$0") exec bash "$(dirname "$0")/../session.sh" "$@"
fi

# Inside the tree, as root of its own namespaces.
export WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman
export SWAY_CONFIG=/tmp/sway.config keymap=/tmp/keymap.xkb
xkbcli compile-keymap --layout us,ru >"$keymap"
cat >"$SWAY_CONFIG" <<CONFIG
output HEADLESS-1 resolution 1280x1024
xwayland enable
input type:keyboard xkb_layout us,ru
focus_follows_mouse no
bar {
  status_command while true; do date +%H:%M:%S; sleep 1; done
  tray_output *
}
CONFIG
exec 3>&2
exec dbus-run-session -- bash -c '
  exec 2>&3 3>&-
  sway --config "$SWAY_CONFIG" >/tmp/sway.log 2>&1 &
  for _ in $(seq 1 100); do
    SWAYSOCK=$(ls /run/user/0/sway-ipc.*.sock 2>/dev/null | head -n1)
    [ -n "$SWAYSOCK" ] && swaymsg -s "$SWAYSOCK" -t get_version >/dev/null 2>&1 && break
    sleep 0.1
  done
  export SWAYSOCK WAYLAND_DISPLAY=$(ls /run/user/0 | grep -E "^wayland-[0-9]+$" | head -n1)
  # XWayland'"'"'s display (the only one in this private /tmp).
  for _ in $(seq 1 100); do ls /tmp/.X11-unix/X* >/dev/null 2>&1 && break; sleep 0.1; done
  export DISPLAY=:$(ls /tmp/.X11-unix | sed -n "s/^X//p" | head -n1)
  # The bar takes the tray (the StatusNotifier watcher) once it is up.
  for _ in $(seq 1 100); do
    dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.ListNames 2>/dev/null \
      | grep -q org.kde.StatusNotifierWatcher && break
    sleep 0.1
  done
  "$@"
' bash "$@" 2>/tmp/session.log
