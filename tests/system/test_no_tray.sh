#!/usr/bin/env bash
# A desktop with no notification area (run with XSESSION_NO_TRAY=1): after
# the splash the editor waits minimised on the taskbar instead of vanishing,
# the window manager brings it back, and "Свернуть" minimises it again.  When
# a tray host comes later, the icon appears in it and the editor goes to the
# tray and comes back from it as usual.
set -u
bin=$1 data=$2
. "$(dirname "$0")/lib.sh"
new_test_folder
write_config
xdotool search --name '^panel$' >/dev/null 2>&1 && fail "a tray host is running"
start_program "$bin"

editor_after_splash Iconic minimised

# The window manager (its window list, the taskbar) brings it back.
xdotool windowactivate --sync "$form1" 2>/dev/null
wait_state "$form1" Normal || fail "the window manager could not bring the editor back"
wait_window '^  Plivona V1\.1' 5 >/dev/null || fail "the editor is not on the screen"
sleep 0.3
# "Свернуть" stands on the bottom panel at (429, 299), 153 x 33.
click_at "$form1" 505 315
wait_state "$form1" Iconic || fail "\"Свернуть\" left the editor $(wm_state "$form1")"

# A tray host comes: the icon shows in it, and the tray works as usual.
start_tray_host
sleep 0.5
click_tray 1
wait_state "$form1" Normal || fail "a left click on the tray did not bring the editor back"
wait_window '^  Plivona V1\.1' 5 >/dev/null || fail "the editor is not on the screen"
sleep 0.3
click_at "$form1" 505 315
wait_state "$form1" Withdrawn || fail "with a tray \"Свернуть\" left the editor $(wm_state "$form1")"
click_tray 1
form1=$(wait_window '^  Plivona V1\.1 {133}[0-9]' 10) || fail "the editor did not come back from the tray"
sleep 0.3

# "Выход" stands on the bottom panel at (616, 299), 137 x 33.
click_at "$form1" 684 315
expect_clean_exit "$pid" 10 "$work/out.log"
echo "PASS"
