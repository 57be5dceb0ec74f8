#!/usr/bin/env bash
# A launch binding started at start-up: an XTest press of its combination
# anywhere on the desktop starts the bound script, which writes a marker.
# A second copy started meanwhile registers nothing and takes nothing away.
set -u
bin=$1 data=$2
. "$(dirname "$0")/lib.sh"
new_work_folder
cp "$data/pv11.pvh" .
cat > "$work/bound script.sh" <<SCRIPT
#!/bin/sh
echo "started in \$(pwd)" >> "$work/marker"
SCRIPT
chmod +x "$work/bound script.sh"
write_config "1=Alt+Ctrl" "2=K" "11=$work/bound script.sh"
start_program "$bin"

wait_marker() {
  local lines=$1
  for _ in $(seq 1 50); do
    [ -f "$work/marker" ] && [ "$(wc -l < "$work/marker")" -ge "$lines" ] && return 0
    sleep 0.1
  done
  return 1
}

wait_started 1 # start-up has registered the bindings quietly
xdotool key --clearmodifiers ctrl+alt+k
wait_marker 1 || fail "the press did not start the bound program"
grep -qx "started in $work" "$work/marker" || fail "started elsewhere: $(cat "$work/marker")"

# A second copy in another folder with the same bindings runs with nothing registered.
mkdir "$work/second"
cp Config.pv pv11.pvh "$work/second/"
(cd "$work/second" && exec "$bin" >"$work/second.log" 2>&1) &
pid2=$!
wait_started 2
kill -0 "$pid2" 2>/dev/null || fail "the second copy did not start"
xdotool key --clearmodifiers ctrl+alt+k
wait_marker 2 || fail "the first copy lost its binding"
sleep 0.5
[ "$(wc -l < "$work/marker")" -eq 2 ] || fail "one press started the program twice"
echo "PASS"
