#!/usr/bin/env bash
# A tray host that comes while the editor is on the screen (run with
# XSESSION_NO_TRAY=1): the editor, minimised to the taskbar for want of a
# tray, is brought back with Alt+Tab; then a tray host starts, "Свернуть"
# sends the editor to the tray, and the first left click on the icon brings
# it back to stay.
set -u
bin=$1 data=$2
. "$(dirname "$0")/lib.sh"
new_test_folder
write_config
xdotool search --name '^panel$' >/dev/null 2>&1 && fail "a tray host is running"
start_program "$bin"

editor_after_splash Iconic minimised

# Alt+Tab: the window manager brings the editor back from the taskbar.
xdotool key --clearmodifiers alt+Tab
wait_state "$form1" Normal || fail "Alt+Tab left the editor $(wm_state "$form1")"
wait_window '^  Plivona V1\.1' 5 >/dev/null || fail "the editor is not on the screen"

start_tray_host
icon=$(new_tray_icon) || fail "the icon did not come into the new tray"
sleep 0.3
# "Свернуть" stands on the bottom panel at (429, 299), 153 x 33.
click_at "$form1" 505 315
wait_state "$form1" Withdrawn || fail "with a tray \"Свернуть\" left the editor $(wm_state "$form1")"
sleep 0.3

# One left click brings it back, and it stays on the screen.
click_tray 1 "$icon"
wait_state "$form1" Normal || fail "the first left click on the icon left the editor $(wm_state "$form1")"
for _ in $(seq 1 10); do
  sleep 0.1
  [ "$(wm_state "$form1")" = Normal ] || fail "the editor went $(wm_state "$form1") right after the click"
done
wait_window '^  Plivona V1\.1 {133}[0-9]' 5 >/dev/null || fail "the editor is not on the screen"
shot_window root late-tray-restored

# "Выход" stands on the bottom panel at (616, 299), 137 x 33.
click_at "$form1" 684 315
expect_clean_exit "$pid" 10 "$work/out.log"
echo "PASS"
