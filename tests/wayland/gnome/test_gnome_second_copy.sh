#!/usr/bin/env bash
# A second copy of the program on a GNOME 48 Wayland session (run by
# tests/wayland/gnome/session.sh), with real key presses (Mutter's
# remote-desktop keyboard): the first copy holds the hotkeys; the second
# opens no portal session of its own (its pass would take the application's
# approved shortcuts), a press starts the first copy's target once, and when
# the second copy ends the first copy's keys still work.  The session holds
# GNOME's approval of the shortcuts already.  The second copy comes twice:
# as the first came, and with XDG_RUNTIME_DIR unset, as some launchers start
# programs (the first copy's name on the session bus tells it that the first
# copy runs).
set -u
bin=$1 data=$2
. "$(cd "$(dirname "$0")" && pwd)/lib.sh"

# Presses Ctrl+Alt+K once and tells how many lines the marker gains within a
# second.
lines_after_press() {
  local before
  before=$(cat marker 2>/dev/null | wc -l)
  python3 "$here/press_keys.py" $ctrl_alt_k
  sleep 1
  echo $(( $(cat marker 2>/dev/null | wc -l) - before ))
}

new_work_folder
watch_bus "type='method_call',interface='org.freedesktop.portal.GlobalShortcuts'"
trap 'kill ${pid:-} ${first:-} $monitor 2>/dev/null; rm -rf "$work"' EXIT
portal_calls() { grep -cE 'member=(CreateSession|BindShortcuts)$' "$bus_log"; }

cp "$data/pv11.pvh" .
printf '#!/bin/sh\necho started >>%s/marker\n' "$work" >target.sh
chmod +x target.sh
write_config "1=Alt+Ctrl" "2=K" "11=$work/target.sh"
approve

# The first copy, on Qt's Wayland plugin.
QT_QPA_PLATFORM=wayland start_program "$bin"
first=$pid
fires marker || fail "the first copy's Ctrl+Alt+K did not start its program: $(cat out.log)"
asked=$(portal_calls)

owner=$(dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
  org.freedesktop.DBus.GetConnectionUnixProcessID string:org.example.plivona 2>/dev/null | awk '/uint32/ {print $2}')
[ "$owner" = "$first" ] || fail "the name org.example.plivona is owned by '${owner:-nobody}', not by the first copy ($first)"

# The second copy, in a folder of its own with the same bindings, on XWayland:
# once its editor is named, its start-up pass is over.
for way in "" "-u XDG_RUNTIME_DIR"; do
  rm -rf second
  mkdir second
  cp Config.pv pv11.pvh second/
  (cd second && QT_QPA_PLATFORM=xcb exec env $way "$bin" >"$work/second.log" 2>&1) &
  pid=$!
  for _ in $(seq 1 200); do
    python3 "$here/x_windows.py" | grep -q '^  Plivona V1\.1' && break
    sleep 0.1
  done
  python3 "$here/x_windows.py" | grep -q '^  Plivona V1\.1' || fail "(env $way) the second copy did not start: $(cat "$work/second.log")"
  kill -0 "$pid" 2>/dev/null || fail "(env $way) the second copy ended"
  [ "$(portal_calls)" = "$asked" ] || fail "(env $way) the second copy made $(( $(portal_calls) - asked )) portal calls"

  n=$(lines_after_press)
  [ "$n" = 1 ] || fail "(env $way) one press of Ctrl+Alt+K started its target $n times with two copies running"
  kill "$pid"; wait_exit "$pid" 10 || fail "(env $way) the second copy did not end"
  # Its window is gone before the next one is looked for.
  for _ in $(seq 1 50); do
    python3 "$here/x_windows.py" | grep -q '^  Plivona V1\.1' || break
    sleep 0.1
  done
  n=$(lines_after_press)
  [ "$n" = 1 ] || fail "(env $way) after the second copy ended, Ctrl+Alt+K started the first copy's target $n times"
done
kill "$first"; wait "$first"
echo "PASS"
