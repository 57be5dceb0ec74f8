#!/usr/bin/env bash
# An X11 desktop's session manager (xfce4-session, ksmserver) saves the
# programs that run and starts them again at the next log-in, beside the
# copy the program's autostart entry starts.  The program asks it not to:
# in each save, the one at once and the one at log-out, it sets its restart
# style hint to SmRestartNever (3).  The session manager here is a small
# XSMP one (tests/support/xsmp_manager.c); Qt speaks to it on its xcb
# platform.  The log-out save is cancelled, and the program runs on.
set -u
bin=$1 data=$2
. "$(dirname "$0")/lib.sh"
manager=${PLIVONA_XSMP_MANAGER:?the test needs PLIVONA_XSMP_MANAGER, the xsmp_manager helper}
new_test_folder
write_config "1=Alt+Ctrl" "2=K" "11=/bin/true"
"$manager" "$bin" >"$work/manager.log" 2>"$work/manager.err" &
manager_pid=$!
trap 'kill ${pid:-} $manager_pid 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 1 50); do
  pid=$(awk '/^program / {print $2}' "$work/manager.log")
  [ -n "$pid" ] && break
  sleep 0.1
done
[ -n "$pid" ] || fail "the session manager did not start the program: $(cat "$work/manager.err")"
for _ in $(seq 1 300); do
  grep -q '^save 2 ' "$work/manager.log" && break
  kill -0 "$manager_pid" 2>/dev/null || break
  sleep 0.1
done
grep -q '^save 2 ' "$work/manager.log" \
  || fail "the saves did not end: $(cat "$work/manager.log" "$work/manager.err")"
for save in 1 2; do
  hint=$(awk -v n="$save" '$1 == "save" && $2 == n {print $4}' "$work/manager.log")
  [ "$hint" = 3 ] || fail "save $save: the program's restart style hint is '${hint}', not 3 (SmRestartNever): $(cat "$work/manager.log")"
done
# The cancelled log-out left the program running.
wait_started 1
kill -0 "$pid" 2>/dev/null || fail "the program ended with the saves"
kill "$manager_pid"
wait "$manager_pid"
rc=$?
[ "$rc" = 0 ] || fail "the session manager ended with status $rc: $(cat "$work/manager.err")"
echo "PASS"
