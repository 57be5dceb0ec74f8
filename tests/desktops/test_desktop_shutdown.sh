#!/usr/bin/env bash
# "Выключить компьютор" asks the desktop's session manager (xfce4-session,
# mate-session, lxqt-session, ksmserver), with real input (XTest), so that
# the other programs can save first: the session manager ends the session
# (MATE's asks the user first, in its own dialog), and the program does not
# ask logind itself.  The session's system bus is a private one without
# logind (desktop.sh), checked before the key is pressed; the program gets
# a watched one of its own.
set -u
bin=$1 data=$2
. "$(dirname "$0")/lib.sh"
new_test_folder
# CommandSection 3 (shutdown) on Shift+Ctrl+P.
write_config "36=Shift+Ctr" "41=P" "46=TRUE"

case $PLIVONA_DESKTOP in
  xfce) manager=xfce4-session service=org.xfce.SessionManager ;;
  mate) manager=mate-session service=org.gnome.SessionManager ;; # MATE kept GNOME's name
  lxqt) manager=lxqt-session service=org.lxqt.session ;;
  plasma5) manager=ksmserver service=org.kde.ksmserver ;; # Plasma 5 has no org.kde.Shutdown
esac
# Nothing here reaches the host's logind: the session's system bus is served
# by a bus daemon of this session, from a folder of its own, and no logind
# owns its name there.
system_address=unix:path=/run/dbus/system_bus_socket
[ "${DBUS_SYSTEM_BUS_ADDRESS:-}" = "$system_address" ] ||
  fail "the session's system bus is ${DBUS_SYSTEM_BUS_ADDRESS:-not set}, not the private one"
system_pid=$(pgrep -u "$(id -u)" -f "dbus-daemon --session --address=$system_address" | head -n1)
[ -n "$system_pid" ] || fail "no private system bus daemon in the session"
dbus-send --system --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
  org.freedesktop.DBus.NameHasOwner string:org.freedesktop.login1 | grep -q 'boolean false' ||
  fail "logind answers on the session's system bus"
[ "$(id -u)" != 0 ] || fail "the session runs as root"
manager_pid=$(owner_pid "$service")
[ -n "$manager_pid" ] || fail "$service is not on the session bus"
[ "$(cat "/proc/$manager_pid/comm")" = "$manager" ] ||
  fail "$service is owned by $(cat "/proc/$manager_pid/comm"), not $manager"

# The program gets a system bus of its own, watched: a call it made to
# logind shows there.
program_bus=$work/program-system-bus
dbus-daemon --session --address="unix:path=$program_bus" --fork --print-pid=5 5>"$work/program-bus.pid" >/dev/null
for _ in $(seq 1 50); do [ -S "$program_bus" ] && break; sleep 0.1; done
program_bus_pid=$(cat "$work/program-bus.pid")
dbus-monitor --address "unix:path=$program_bus" "type='method_call'" >"$work/program-system.log" 2>&1 &
monitors=$!
dbus-monitor --system "type='method_call',destination='org.freedesktop.login1'" >"$work/desktop-system.log" 2>&1 &
monitors="$monitors $!"
dbus-monitor --session "type='method_call',destination='$service'" >"$work/session.log" 2>&1 &
monitors="$monitors $!"
trap 'kill ${pid:-} $monitors $program_bus_pid 2>/dev/null; rm -rf "$work"' EXIT
sleep 1
DBUS_SYSTEM_BUS_ADDRESS=unix:path=$program_bus "$bin" >"$work/out.log" 2>&1 &
pid=$!
wait_past_splash
program_names=$(dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
  org.freedesktop.DBus.ListNames | grep -o '":[0-9.]*"' | tr -d '"' | while read -r name; do
    [ "$(owner_pid "$name")" = "$pid" ] && echo "$name"
  done)
[ -n "$program_names" ] || fail "the program is not on the session bus"
shot before-shutdown
xdotool key --clearmodifiers shift+ctrl+p
asked() {
  local name
  for name in $program_names; do
    grep -q "sender=$name -> destination=$service" "$work/session.log" && return 0
  done
  return 1
}
wait_for 10 asked || { shot no-shutdown; fail "the program did not ask $service: $(cat "$work/session.log")"; }
grep -A1 "destination=$service" "$work/session.log" | grep -o 'member=[A-Za-z]*' | sort -u
if [ "$PLIVONA_DESKTOP" = mate ]; then
  # mate-session asks the user first, in its own end-session dialog with a
  # countdown, as GNOME's does; it has no call without it.
  mate_dialog() { xdotool search --onlyvisible --class mate-session >/dev/null 2>&1; }
  wait_for 20 mate_dialog || { shot no-dialog; fail "mate-session showed no end-session dialog"; }
  shot end-session-dialog
else
  # The session manager ends the session: it and its window manager go.
  wait_for 60 eval '! kill -0 "$manager_pid" 2>/dev/null' || { shot manager-stays; fail "$manager did not end the session"; }
  shot session-ended
fi
grep -q 'destination=org.freedesktop.login1' "$work/program-system.log" &&
  fail "the program asked logind itself: $(grep -A1 'destination=org.freedesktop.login1' "$work/program-system.log")"
echo "shutdown: $manager took it; logind calls on the session's bus:"
grep -o 'sender=[^ ]* -> destination=org.freedesktop.login1.*member=[A-Za-z]*' "$work/desktop-system.log" | sort -u
echo "PASS"
