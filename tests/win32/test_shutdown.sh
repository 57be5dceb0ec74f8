#!/usr/bin/env bash
# The shut-down command under Wine, in this test's own throwaway prefix: its
# hotkey asks the system to shut down, and Wine ends the session, with
# plivona.exe in it.  Usage: PLIVONA.exe PROBE.exe DATA-FOLDER
set -u
exe=$1 probe=$2 data=$3
. "$(dirname "$0")/../system/lib.sh"
new_work_folder
cp "$data/pv11.pvh" "$data/sliv.scf" .
write_config "36=Shift+Ctrl" "41=F7" "46=TRUE"
press() { wine "$probe" press "$1" "$2" >/dev/null 2>&1 || fail "the key presser failed"; }

wine "$exe" >"$work/out.log" 2>&1 &
pid=$!
wait_started 1
wait_window '^Form2$' 5 >/dev/null || true # the splash, unless it is gone already
wait_no_window '^Form2$' 10 || fail "the splash stayed"
sleep 1
press 119 6 # Shift+Ctrl+F8, bound to nothing: the session goes on
sleep 3
kill -0 "$pid" 2>/dev/null || fail "the program ended on a combination bound to nothing"
press 118 6 # Shift+Ctrl+F7
wait_exit "$pid" 30 || fail "the session did not end after the shut-down hotkey"
echo "PASS"
