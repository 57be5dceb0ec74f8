#!/usr/bin/env bash
# Started in an empty folder, Plivona shows the "Plivona" error box for the
# missing Config.pv, goes on to the tray, comes back on a left click and
# ends with a click on "Выход", writing no file.
set -u
bin=$1
. "$(dirname "$0")/lib.sh"
new_work_folder
start_program "$bin"

box=$(wait_window '^Plivona$' 15) || fail "no error box captioned Plivona"
xdotool windowactivate --sync "$box" key --clearmodifiers Return
wait_no_window '^Plivona$' 10 || fail "the error box did not close"

# After the splash the editor goes to the tray; a left click brings it back.
wait_no_window '^Form2$' 10 || fail "the splash stayed"
sleep 0.3
click_tray 1
form1=$(wait_window '^  Plivona V1\.1 {133}[0-9]' 10) || fail "the editor did not come back from the tray"
sleep 0.3
# "Выход" stands on the bottom panel at (616, 299), 137 x 33.
click_at "$form1" 684 315
expect_clean_exit "$pid" 10 "$work/out.log"
[ -e Config.pv ] && fail "a configuration file was written"
echo "PASS"
