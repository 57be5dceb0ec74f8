#!/usr/bin/env bash
# Inside a desktop tree, as its user (tests/desktops/session.sh): starts
# Xvfb, a session bus and the desktop $DESKTOP through its session manager,
# waits for its window manager and its panel's StatusNotifier host, and runs
# the command.  The session's own output goes to /tmp/session.log, shown
# when the command fails.
set -u
log=/tmp/session.log
exec 3>/tmp/displayfd
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/tmp/xvfb.log 2>&1 &
exec 3>&-
for _ in $(seq 1 100); do [ -s /tmp/displayfd ] && break; sleep 0.1; done
[ -s /tmp/displayfd ] || { echo "desktop: Xvfb did not start" >&2; cat /tmp/xvfb.log >&2; exit 1; }
export DISPLAY=":$(head -n1 /tmp/displayfd)"
export XDG_SESSION_TYPE=x11 XDG_SESSION_CLASS=user QT_QPA_PLATFORM=xcb PLIVONA_DESKTOP=$DESKTOP
mkdir -p "$HOME/.config"
# The system bus at its usual path, private to this session: the desktop
# finds a bus without logind, and a shutdown asked of it reaches nothing.
system_bus=/run/dbus/system_bus_socket
dbus-daemon --session --address="unix:path=$system_bus" --nofork --nopidfile >/tmp/system-bus.log 2>&1 &
for _ in $(seq 1 100); do [ -S "$system_bus" ] && break; sleep 0.1; done
[ -S "$system_bus" ] || { echo "desktop: no private system bus" >&2; cat /tmp/system-bus.log >&2; exit 1; }
export DBUS_SYSTEM_BUS_ADDRESS=unix:path=$system_bus

# What each desktop asks of a new user is answered as its defaults would.
case $DESKTOP in
  xfce)
    export XDG_CURRENT_DESKTOP=XFCE XDG_SESSION_DESKTOP=xfce
    # The panel asks on its first start whether to take the default panels.
    dir=$HOME/.config/xfce4/xfconf/xfce-perchannel-xml
    mkdir -p "$dir"
    cp /etc/xdg/xfce4/panel/default.xml "$dir/xfce4-panel.xml"
    start=xfce4-session ;;
  mate)
    export XDG_CURRENT_DESKTOP=MATE XDG_SESSION_DESKTOP=mate
    # No file manager in the tree: the session waits for none.
    start="gsettings set org.mate.session required-components-list \"['windowmanager', 'panel']\" &&
      exec mate-session" ;;
  lxqt)
    export XDG_CURRENT_DESKTOP=LXQt XDG_SESSION_DESKTOP=lxqt
    mkdir -p "$HOME/.config/lxqt"
    printf '[General]\nwindow_manager=openbox\n' >"$HOME/.config/lxqt/session.conf"
    start=startlxqt ;;
  plasma5)
    export XDG_CURRENT_DESKTOP=KDE XDG_SESSION_DESKTOP=KDE KDE_FULL_SESSION=true
    start=startplasma-x11 ;;
esac

# Whether the window manager names _NET_ACTIVE_WINDOW (xdotool needs it) and
# a StatusNotifier host has registered with the panel's watcher.
ready() {
  xprop -root _NET_SUPPORTED 2>/dev/null | grep -q _NET_ACTIVE_WINDOW || return 1
  dbus-send --session --print-reply --dest=org.kde.StatusNotifierWatcher /StatusNotifierWatcher \
    org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierWatcher \
    string:IsStatusNotifierHostRegistered 2>/dev/null | grep -q 'boolean true'
}
export -f ready
export START=$start

exec 4>&2
exec dbus-run-session -- bash -c '
  exec 2>&4 4>&-
  bash -c "$START" >>/tmp/session.log 2>&1 &
  for _ in $(seq 1 600); do ready && break; sleep 0.1; done
  if ! ready; then
    echo "desktop: $DESKTOP did not come up within 60 s" >&2
    tail -n 40 /tmp/session.log >&2
    exit 1
  fi
  # The panel lays out its plugins a moment after its host registers.
  sleep 1
  "$@"
  status=$?
  [ "$status" -eq 0 ] || { echo "-- the session (last lines):" >&2; tail -n 30 /tmp/session.log >&2; }
  exit "$status"
' bash "$@" 2>>"$log"
