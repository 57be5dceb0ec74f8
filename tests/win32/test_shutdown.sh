#!/usr/bin/env bash
# The shut-down command under Wine, in this test's own throwaway prefix: its
# hotkey asks the system to shut down, and Wine ends the session, with
# plivona.exe in it.  Usage: PLIVONA.exe PROBE.exe DATA-FOLDER
set -u
exe=$1 probe=$2 data=$3
. "$(dirname "$0")/lib.sh"
new_work_folder
cp "$data/pv11.pvh" "$data/sliv.scf" .
write_config "36=Shift+Ctrl" "41=F7" "46=TRUE"

wine "$exe" >"$work/out.log" 2>&1 &
pid=$!
wait_in_tray
press 119 6 # Shift+Ctrl+F8, bound to nothing: the session goes on
sleep 3
kill -0 "$pid" 2>/dev/null || fail "the program ended on a combination bound to nothing"
press 118 6 # Shift+Ctrl+F7
wait_exit "$pid" 30 || fail "the session did not end after the shut-down hotkey"
echo "PASS"
