#!/usr/bin/env bash
# The editor and the report window keep their size: both have a fixed
# dialog frame, which the window manager can neither resize nor maximise
# (a double click on the title bar leaves them as they are).
set -u
bin=$1 data=$2
. "$(dirname "$0")/lib.sh"
new_test_folder
write_config "1=Alt+Ctrl" "2=K" "11=/bin/true" "36=Shift+Ctrl" "41=F7" "46=TRUE" "16=Alt" "20=F9" "28=/tmp"
start_program "$bin"
wait_past_splash
sleep 0.3
click_tray 1
form1=$(wait_window '^  Plivona V1\.1 {133}[0-9]' 10) || fail "the editor did not come back from the tray"
sleep 0.3
size=$(expect_fixed_frame "$form1" "the editor") || exit 1
[ "$size" = 771x348 ] || fail "the editor is $size, not 771x348"

# The report window, from a second copy whose loud registration fails.
expect_error_report "$bin"
report=$(wait_window '^PLIVONA V1\.1->ERROR->Message$' 10) || fail "no report window"
sleep 0.3
size=$(expect_fixed_frame "$report" "the report window") || exit 1
[ "$size" = 311x564 ] || fail "the report window is $size, not 311x564"
shot_window root window-frames
echo "PASS"
