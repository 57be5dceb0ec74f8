#!/usr/bin/env bash
# Xfce's screen saver is xscreensaver, which owns no service on the session
# bus: the command "Запустить хронитель экрана" starts it (not the X
# server's own blanking) once the hotkey's keys are up.
set -u
bin=$1 data=$2
. "$(dirname "$0")/lib.sh"
new_test_folder
command -v xscreensaver >/dev/null || fail "xscreensaver is not installed (scripts/install-deps.sh)"
export HOME=$work
xscreensaver -no-splash >"$work/xscreensaver.log" 2>&1 &
saver=$!
trap 'kill ${pid:-} ${saver:-} 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 1 100); do xscreensaver-command -version >/dev/null 2>&1 && break; sleep 0.1; done
xscreensaver-command -time 2>/dev/null | grep -q non-blanked || fail "xscreensaver did not come up: $(cat "$work/xscreensaver.log")"

# CommandSection 2: "Запустить хронитель экрана" on Ctrl+Alt+S.
write_config "35=Alt+Ctrl" "40=S" "45=TRUE"
start_program "$bin"
wait_past_splash

xdotool key --clearmodifiers ctrl+alt+s
for _ in $(seq 1 100); do
  xscreensaver-command -time 2>/dev/null | grep -q ' blanked' && break
  sleep 0.1
done
xscreensaver-command -time 2>/dev/null | grep -q ' blanked' \
  || fail "xscreensaver did not blank: $(xscreensaver-command -time 2>&1)"
shot_window root screen-saver-xscreensaver
echo "PASS"
