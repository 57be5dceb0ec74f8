#!/usr/bin/env bash
# A failed loud registration writes error.pvo: a second copy of the program
# finds the first one's combinations held, and a right click on its tray
# icon shows the error box and writes the report, the same bytes the
# Windows build writes (tests/win32/test_plivona_exe.sh).
set -u
bin=$1 data=$2
. "$(dirname "$0")/lib.sh"
new_test_folder
write_config "1=Alt+Ctrl" "2=K" "11=/bin/true" "36=Shift+Ctrl" "41=F7" "46=TRUE" "16=Alt" "20=F9" "28=/tmp"
start_program "$bin"
wait_started 1
expect_error_report "$bin"
echo "PASS"
