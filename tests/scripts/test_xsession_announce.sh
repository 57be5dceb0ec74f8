#!/usr/bin/env bash
# The virtual display ./run.sh starts where there is none
# (XSESSION_ANNOUNCE): it names the display its command runs on, the display
# answers there, and the stop it names ends the command and the display.
set -u
source_dir=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
tmp=$(mktemp -d)
session=
trap '[ -n "$session" ] && kill "$session" 2>/dev/null; rm -rf "$tmp"' EXIT

# wait_for SECONDS COMMAND...: until COMMAND succeeds.
wait_for() {
  local end=$((SECONDS + $1)); shift
  until "$@"; do [ "$SECONDS" -ge "$end" ] && return 1; sleep 0.1; done
}

env -u DISPLAY XSESSION_ANNOUNCE=Probe "$source_dir/tests/xsession.sh" \
  bash -c 'echo "$DISPLAY" >"$1/seen"; echo $$ >"$1/child"; while :; do sleep 0.2; done' _ "$tmp" \
  >"$tmp/out" 2>"$tmp/err" &
session=$!
wait_for 60 grep -q '^Stop it' "$tmp/out" || fail "no word on the display: $(cat "$tmp/out" "$tmp/err")"
cat "$tmp/out"
display=$(sed -n 's/^Probe runs on the virtual X display \(:[0-9]*\) .*/\1/p' "$tmp/out")
[ -n "$display" ] || fail "the display is not named: $(cat "$tmp/out")"
grep -qF "DISPLAY=$display" "$tmp/out" || fail "how to reach it is not said: $(cat "$tmp/out")"
wait_for 10 test -s "$tmp/child" || fail "the command did not start"
[ "$(cat "$tmp/seen")" = "$display" ] || fail "the command runs on $(cat "$tmp/seen"), not on $display"
xdpyinfo -display "$display" >/dev/null 2>&1 || fail "nothing answers on $display"

# The stop it names, from another terminal.
stop=$(sed -n 's/^Stop it with Ctrl+C here, or from another terminal with: \(kill [0-9]*\)$/\1/p' "$tmp/out")
[ -n "$stop" ] || fail "how to stop it is not said: $(cat "$tmp/out")"
[ "$stop" = "kill $session" ] || fail "'$stop' does not name the session ($session)"
$stop
wait_for 20 bash -c '! kill -0 "$1" 2>/dev/null' _ "$session" || fail "the session did not end"
session=
wait_for 20 bash -c '! kill -0 "$1" 2>/dev/null' _ "$(cat "$tmp/child")" || fail "the command outlived its session"
wait_for 20 bash -c '! xdpyinfo -display "$1" >/dev/null 2>&1' _ "$display" || fail "the display outlived its session"
echo PASS
