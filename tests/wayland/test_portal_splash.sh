#!/usr/bin/env bash
# The splash on a KDE Plasma Wayland session (run by tests/wayland/session.sh),
# with Qt on XWayland: a splash screen, which the desktop lists in no
# taskbar, and it goes as ever on the fourth tick of its clock.
set -u
bin=$1 data=$2 tools=$3
. "$(dirname "$0")/lib.sh"

new_test_folder
for _ in $(seq 1 100); do xprop -root >/dev/null 2>&1 && break; sleep 0.1; done
write_config
QT_QPA_PLATFORM=xcb start_program "$bin"
splash=$(wait_window '^Form2$' 20) || fail "no splash showed"
xprop -id "$splash" _NET_WM_WINDOW_TYPE | grep -q '_NET_WM_WINDOW_TYPE_SPLASH' ||
  fail "the splash is no splash screen: $(xprop -id "$splash" _NET_WM_WINDOW_TYPE)"
shot_window root kde-splash
wait_no_window '^Form2$' 10 || fail "the splash stayed"
kill "$pid"; wait_exit "$pid" 10 || fail "the program did not end"
echo "PASS"
