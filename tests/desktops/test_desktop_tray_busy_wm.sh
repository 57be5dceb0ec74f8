#!/usr/bin/env bash
# The window manager is busy from the start to past the splash's end
# (stopped here, as a loaded machine holds it up): the splash ends and the
# editor is shown and sent to the tray before the window manager has put
# either on the screen.  Once it catches up, both leave the screen, the
# editor for the tray, and a left click on the icon brings the editor back.
# xfwm4 used to take each withdrawal for a side effect of its own
# reparenting and keep the window on the screen, blank, while the program
# counted it as hidden.
set -u
bin=$1 data=$2
. "$(dirname "$0")/lib.sh"
new_work_folder
cp "$data/pv11.pvh" .
write_config
case $PLIVONA_DESKTOP in
  xfce) wm_name=xfwm4 ;;
  mate) wm_name=marco ;;
  lxqt) wm_name=openbox ;;
  plasma5) wm_name=kwin_x11 ;;
esac
# The session's own window manager (this session has its own processes).
wm=$(pgrep -x -u "$(id -u)" "$wm_name" | head -n1)
[ -n "$wm" ] || fail "no $wm_name in the session"
before_program
# Each window the program withdraws tells the root window so (a synthetic
# UnmapNotify): that is how the test sees the splash end while the window
# manager is stopped.
xev -root -event substructure -event property >events.log 2>&1 &
xev=$!
trap 'kill -CONT "$wm" 2>/dev/null; kill "$xev" ${pid:-} 2>/dev/null; rm -rf "$work"' EXIT
# xev listens once it sees a change of a root property.
for _ in $(seq 1 100); do
  xprop -root -f _PLIVONA_TEST_MARK 8s -set _PLIVONA_TEST_MARK "$RANDOM"
  grep -q PropertyNotify events.log && break
  sleep 0.1
done
grep -q PropertyNotify events.log || fail "xev does not listen to the root window"
kill -STOP "$wm"
start_program "$bin"
started=$(date +%s%N)
# The editor's window comes when it is first shown, at the splash's end.
splash=
for _ in $(seq 1 200); do
  splash=$(xdotool search --name '^Form2$' 2>/dev/null | head -n1)
  [ -n "$splash" ] && break
  sleep 0.1
done
[ -n "$splash" ] || fail "no splash window within 20 s"
withdrawn() { [ -n "$1" ] && grep -A1 'UnmapNotify event.*synthetic YES' events.log | grep -qi "window $(printf '0x%x' "$1"),"; }
before_ms() { [ $((($(date +%s%N) - started) / 1000000)) -lt "$1" ]; }
# The splash ends two seconds after the start: the window manager stays
# stopped until the program withdraws the splash, or for four seconds from
# the start, as a program that waits for the window manager withdraws
# nothing meanwhile.
while before_ms 4000 && ! withdrawn "$splash"; do sleep 0.1; done
# The editor is shown and sent to the tray in the same turn as the splash
# ends.
if withdrawn "$splash"; then
  while before_ms 4000 && ! withdrawn "$(xdotool search --name '^  Plivona V1\.1' 2>/dev/null | head -n1)"; do
    sleep 0.1
  done
fi
kill -CONT "$wm"
# The window manager now maps what it was asked to; the program's windows
# then leave the screen (the icon is looked for once they have, as the
# splash and the editor's picture have the icon's colour).
if ! wait_no_window '^  Plivona V1\.1' 10; then
  shot editor-stays
  fail "the editor stayed on the screen after the window manager caught up (see $shots_prefix-editor-stays.png)"
fi
wait_no_window '^Form2$' 10 || fail "the splash stayed on the screen after the window manager caught up"
# The panel's task list drops the editor's button (the same picture as the
# icon) once the window manager has dropped the editor from its list.
form1=$(xdotool search --name '^  Plivona V1\.1' | head -n1)
for _ in $(seq 1 100); do
  xprop -root _NET_CLIENT_LIST | grep -qi "$(printf '0x%x' "$form1")" || break
  sleep 0.1
done
xprop -root _NET_CLIENT_LIST | grep -qi "$(printf '0x%x' "$form1")" && fail "the window manager still lists the editor"
wait_tray_icon 20 || fail "no icon of the program on the panel"
left_click_brings_editor
echo "PASS"
