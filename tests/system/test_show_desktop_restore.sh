#!/usr/bin/env bash
# "Свернуть все" shows the desktop: the window manager takes the editor off
# the screen and keeps it there.  A left click on the tray icon ends
# show-desktop mode and brings the editor back in front: the window manager
# maps it again itself, and the program leaves it to do so.
set -u
bin=$1 data=$2
. "$(dirname "$0")/lib.sh"
new_test_folder
write_config "37=Shift+Ctr" "42=D" "47=TRUE" # CommandSection 4: Shift+Ctrl+D
start_program "$bin"

showing_desktop() {
  xprop -root _NET_SHOWING_DESKTOP 2>/dev/null | grep -q "= $1\$"
}
wait_showing_desktop() {
  for _ in $(seq 1 50); do
    showing_desktop "$1" && return 0
    sleep 0.1
  done
  return 1
}

# Waits until window $1 is the active one.
wait_active() {
  for _ in $(seq 1 50); do
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ] && return 0
    sleep 0.1
  done
  return 1
}

wait_past_splash
sleep 0.3
click_tray 1
form1=$(wait_window '^  Plivona V1\.1 {133}[0-9]' 10) || fail "the editor did not come back from the tray"
# Its activation settled first: activating a window ends show-desktop mode.
wait_active "$form1" || fail "the editor did not become the active window"
sleep 0.3

xdotool key --clearmodifiers shift+ctrl+d
wait_showing_desktop 1 || fail "the hotkey did not show the desktop"
wait_no_window '^  Plivona V1\.1' 10 || fail "the editor stayed on the screen with the desktop shown"

# From the click on, the editor's own mapping and unmapping are logged: the
# window manager puts it back itself when the mode ends, and the program must
# not unmap it meanwhile.
stdbuf -oL xev -id "$form1" -event structure >"$work/editor-events.log" 2>&1 &
xev=$!
sleep 0.3
click_tray 1
form1=$(wait_window '^  Plivona V1\.1 {133}[0-9]' 10) || fail "a left click on the tray did not bring the editor back"
wait_showing_desktop 0 || fail "show-desktop mode did not end"
wait_active "$form1" || fail "the editor is not the active window"
# Three ticks of the title clock (every 500 ms) take the program past any
# pause it makes to let the window manager finish.
for _ in 1 2 3; do
  title=$(xdotool getwindowname "$form1")
  for _ in $(seq 1 30); do [ "$(xdotool getwindowname "$form1")" != "$title" ] && break; sleep 0.05; done
done
kill "$xev"
grep -q UnmapNotify "$work/editor-events.log" \
  && fail "the program unmapped the editor while the window manager was putting it back: $(grep -E 'Notify' "$work/editor-events.log" | tr '\n' ' ')"
wait_active "$form1" || fail "the editor is not the active window"

# "Выход" stands on the bottom panel at (616, 299), 137 x 33.
click_at "$form1" 684 315
expect_clean_exit "$pid" 10 "$work/out.log"
echo "PASS"
