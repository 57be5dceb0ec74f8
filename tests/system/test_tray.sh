#!/usr/bin/env bash
# The splash shows, then after about two seconds the editor goes to the tray
# with the clock in its title; a right click on the tray icon switches the
# hotkeys off with its box; a left click brings the editor back.
set -u
bin=$1 data=$2
. "$(dirname "$0")/lib.sh"
new_test_folder
write_config
start_program "$bin"
start=$(date +%s%N)

wait_window '^Form2$' 5 >/dev/null || fail "no splash window"
wait_no_window '^Form2$' 10 || fail "the splash stayed"
shown_ms=$((($(date +%s%N) - start) / 1000000))
[ "$shown_ms" -ge 1500 ] || fail "the splash went after only $shown_ms ms"
# The editor is in the tray: no window of it on the screen.
sleep 0.5
xdotool search --onlyvisible --name '^  Plivona V1\.1' >/dev/null 2>&1 && fail "the editor stayed on the screen"

click_tray 3
box=$(wait_window '^  Plivona$' 10) || fail "no box after the right click"
xdotool windowactivate --sync "$box" key --clearmodifiers Return
wait_no_window '^  Plivona$' 10 || fail "the box did not close"
xdotool search --onlyvisible --name '^  Plivona V1\.1' >/dev/null 2>&1 && fail "the right click showed the editor"

click_tray 1
form1=$(wait_window '^  Plivona V1\.1 {133}[0-9]' 10) || fail "the left click did not bring the editor back"
title1=$(xdotool getwindowname "$form1")
# The clock ticks each second; a busy machine may hold a tick back, so the
# title is watched for a few seconds rather than read once after a second.
title2=$title1
for _ in $(seq 1 50); do
  sleep 0.1
  title2=$(xdotool getwindowname "$form1")
  [ "$title1" != "$title2" ] && break
done
[ "$title1" != "$title2" ] || fail "the title clock does not run: $title1"

key_until_exit "$form1" "$pid" Escape || fail "Escape did not end the program"
expect_clean_exit "$pid" 10 "$work/out.log"
echo "PASS (splash for $shown_ms ms)"
