#!/usr/bin/env bash
# "Свернуть все" toggles, as the Windows shell's "show the desktop" does: the
# first press takes another program's window off the screen, the second
# brings it back.
set -u
bin=$1 data=$2
. "$(dirname "$0")/lib.sh"
new_test_folder
write_config "37=Shift+Ctr" "42=D" "47=TRUE" # CommandSection 4: Shift+Ctrl+D
start_program "$bin"
xlogo -geometry 300x200+200+200 >"$work/xlogo.log" 2>&1 &
pid2=$!

wait_showing_desktop() {
  for _ in $(seq 1 50); do
    xprop -root _NET_SHOWING_DESKTOP 2>/dev/null | grep -q "= $1\$" && return 0
    sleep 0.1
  done
  return 1
}

wait_past_splash
other=$(wait_window '^xlogo$' 10) || fail "the other program's window did not show"

for round in 1 2; do
  xdotool key --clearmodifiers shift+ctrl+d
  wait_showing_desktop 1 || fail "round $round: the first press did not show the desktop"
  wait_no_window '^xlogo$' 10 || fail "round $round: the other window stayed on the screen"
  xdotool key --clearmodifiers shift+ctrl+d
  wait_showing_desktop 0 || fail "round $round: the second press did not end show-desktop mode"
  wait_window '^xlogo$' 10 >/dev/null || fail "round $round: the other window did not come back"
  wait_state "$other" Normal || fail "round $round: the other window is $(wm_state "$other")"
done
shot_window root show-desktop-toggled
echo "PASS"
