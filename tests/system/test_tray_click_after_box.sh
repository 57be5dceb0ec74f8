#!/usr/bin/env bash
# At a user's pace: the right click's box is closed with Enter, and half a
# second later a left click on the tray icon brings the editor back, every
# time, whether the box said the hotkeys were switched off or on.
set -u
bin=$1 data=$2
. "$(dirname "$0")/lib.sh"
new_test_folder
write_config "37=Shift+Ctr" "42=D" "47=TRUE"
QT_LOGGING_RULES="qt.qpa.input.events=true" start_program "$bin"
wait_past_splash
sleep 0.3
icon=$(new_tray_icon) || fail "no tray icon"
for round in 1 2 3 4 5 6; do
  click_tray 3 "$icon"
  box=$(wait_window '^  Plivona$' 10) || fail "round $round: no box after the right click"
  xdotool windowactivate --sync "$box" key --clearmodifiers Return
  wait_no_window '^  Plivona$' 10 || fail "round $round: the box did not close"
  # The user's pause before the next click, not a wait for the program.
  sleep 0.5
  click_tray 1 "$icon"
  form1=$(wait_window '^  Plivona V1\.1 {133}[0-9]' 10) \
    || fail "round $round: the left click half a second after the box did not bring the editor back; the program saw: $(grep -c 'mouse press, button 1' "$work/out.log") left presses in $round rounds"
  sleep 0.3
  # "Свернуть" stands on the bottom panel at (429, 299), 153 x 33.
  click_at "$form1" 505 315
  wait_no_window '^  Plivona V1\.1' 10 || fail "round $round: \"Свернуть\" left the editor on the screen"
  sleep 0.3
done
click_tray 1 "$icon"
form1=$(wait_window '^  Plivona V1\.1 {133}[0-9]' 10) || fail "the editor did not come back at the end"
sleep 0.3
# "Выход" stands on the bottom panel at (616, 299), 137 x 33.
click_at "$form1" 684 315
expect_clean_exit "$pid" 10 "$work/out.log"
echo "PASS"
