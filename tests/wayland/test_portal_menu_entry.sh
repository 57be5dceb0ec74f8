#!/usr/bin/env bash
# The program started as it is, with no menu entry org.example.plivona.desktop
# installed, on a KDE Plasma Wayland session (run by tests/wayland/session.sh):
# KDE keeps the global shortcuts of an application without one inactive, so
# the program writes the user's own entry, starting itself, before its
# first portal call, and a press of its combination starts its target.
set -u
bin=$1 data=$2 tools=$3
. "$(dirname "$0")/lib.sh"

entry=$XDG_DATA_HOME/applications/org.example.plivona.desktop
rm -f "$entry"
for dir in $(echo "${XDG_DATA_DIRS:-/usr/local/share:/usr/share}" | tr ':' ' '); do
  [ -f "$dir/applications/org.example.plivona.desktop" ] && fail "a menu entry is installed in $dir"
done

new_test_folder
write_marker_script target.sh
start_focus_window
write_config "1=Alt+Ctrl" "2=K" "11=$work/target.sh"
QT_QPA_PLATFORM=wayland start_program "$bin"
wait_shortcut hotkey-CTRL+ALT+K || fail "the program's shortcut never reached the desktop"
[ -f "$entry" ] || fail "the program wrote no menu entry"
grep -qx "Exec=\"$(readlink -f "$bin")\"" "$entry" || fail "the menu entry does not start the program: $(cat "$entry")"
sleep 3
refocus
fires marker $CTRL $ALT $KEY_K || fail "Ctrl+Alt+K was bound without a menu entry installed but did not fire"
kill "$pid"; wait_exit "$pid" 10 || fail "the program did not end"
echo "PASS"
