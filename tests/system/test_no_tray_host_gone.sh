#!/usr/bin/env bash
# A tray host that goes away while the editor waits in the tray (run with
# XSESSION_NO_TRAY=1, the test starts its own): the editor comes back to the
# taskbar, minimised, as at a start without a tray, and Alt+Tab brings it
# on the screen.  A tray host that comes again takes it: "Свернуть" sends it
# there.
set -u
bin=$1 data=$2
. "$(dirname "$0")/lib.sh"
new_test_folder
write_config
start_tray_host
start_program "$bin"

editor_after_splash Withdrawn "in the tray"
new_tray_icon >/dev/null || fail "no icon in the tray"

kill "$tray"
wait "$tray" 2>/dev/null
tray=
wait_state "$form1" Iconic || fail "with the tray host gone the editor is $(wm_state "$form1"), not on the taskbar"

xdotool key --clearmodifiers alt+Tab
wait_state "$form1" Normal || fail "Alt+Tab left the editor $(wm_state "$form1")"
wait_window '^  Plivona V1\.1' 5 >/dev/null || fail "the editor is not on the screen"
shot_window root tray-host-gone

start_tray_host
new_tray_icon >/dev/null || fail "the icon did not come into the new tray"
sleep 0.3
# "Свернуть" stands on the bottom panel at (429, 299), 153 x 33.
click_at "$form1" 505 315
wait_state "$form1" Withdrawn || fail "with a tray again \"Свернуть\" left the editor $(wm_state "$form1")"

new_tray_icon >/dev/null || fail "the icon left the new tray"
kill "$pid"
wait_exit "$pid" 10 || fail "the program did not end"
echo "PASS"
