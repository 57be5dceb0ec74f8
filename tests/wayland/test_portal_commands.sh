#!/usr/bin/env bash
# The screen saver on a KDE Plasma Wayland session (run by
# tests/wayland/session.sh): the hotkey asks the desktop's
# org.freedesktop.ScreenSaver to start, on Qt's Wayland plugin as on
# XWayland.  This session has no screen saver service, so the program then
# tells the user the saver did not start (its box, seen on XWayland).
set -u
bin=$1 data=$2 tools=$3
. "$(dirname "$0")/lib.sh"

new_test_folder
KEY_S=31
dbus-monitor --session "type='method_call',interface='org.freedesktop.ScreenSaver',member='SetActive'" \
  >"$work/saver.log" 2>&1 &
monitor=$!
trap 'kill ${pid:-} $monitor 2>/dev/null; rm -rf "$work"' EXIT
asked() { grep -c 'member=SetActive$' "$work/saver.log"; }
start_focus_window

# The screen saver: Ctrl+Alt+S.
write_config "35=Alt+Ctrl" "40=S" "45=TRUE"
for platform in wayland xcb; do
  before=$(asked)
  QT_QPA_PLATFORM=$platform start_program "$bin"
  wait_shortcut hotkey-CTRL+ALT+S || fail "($platform) the screen saver's shortcut never reached the desktop"
  if [ "$platform" = xcb ]; then
    wait_started 1
    wait_no_window '^Form2$' 10 || fail "the splash stayed"
  else
    sleep 3
  fi
  refocus
  for _ in $(seq 1 10); do
    press $CTRL $ALT $KEY_S
    for _ in $(seq 1 10); do [ "$(asked)" -gt "$before" ] && break 2; sleep 0.1; done
  done
  [ "$(asked)" -gt "$before" ] || fail "($platform) the screen saver hotkey asked no screen saver service"
  if [ "$platform" = xcb ]; then
    # No service answers here: the user is told.
    box=$(wait_window '^  Plivona$' 10) || fail "no box told that the screen saver did not start"
    shot_window root kde-saver-box
    click_at "$box" 20 20
    press $RETURN
    wait_no_window '^  Plivona$' 10 || fail "the box did not close"
  fi
  kill "$pid"; wait_exit "$pid" 10 || fail "($platform) the program did not end"
done
echo "PASS"
