#!/usr/bin/env bash
# The editor and the report window keep their size: both have a fixed
# dialog frame, which the window manager can neither resize nor maximise
# (a double click on the title bar leaves them as they are).  The report
# window is wide enough for openbox to show its whole title beside the
# buttons it draws (minimise, maximise, close, whatever the window asks):
# test windows with this title showed it whole at a client width of 325 and
# cut ("PLIVONA V1.1->... ROR->Message") at 322 and below, the designed 311
# among them.  The picture of the screen goes to report-title.png beside the
# program.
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
shot_window root window-frames
python3 "$(dirname "$0")/../support/xwd2png.py" "${TMPDIR:-/tmp}/plivona-window-frames.xwd" \
  "$(dirname "$bin")/report-title.png" 2>/dev/null || true
[ "${size#*x}" = 564 ] || fail "the report window is $size, not 564 high"
[ "${size%x*}" -ge 325 ] || fail "the report window is $size: openbox cuts its title below a width of 325"
echo "PASS"
