#!/usr/bin/env bash
# The editor closed from outside on a KDE Plasma Wayland session without a
# notification area (run by tests/wayland/session.sh), with Qt on XWayland:
# Alt+F4 closes it as on Qt's Wayland plugin, where the desktop closes any
# window: the hotkeys are withdrawn, and since there is no tray to bring it
# back from, the editor waits minimised on the taskbar, from where it comes
# back.
set -u
bin=$1 data=$2 tools=$3
. "$(dirname "$0")/lib.sh"
KEY_F4=62

new_test_folder
write_marker_script target.sh
start_fake_input
# XWayland answers before the program connects to it.
for _ in $(seq 1 100); do xprop -root >/dev/null 2>&1 && break; sleep 0.1; done
write_config "1=Alt+Ctrl" "2=K" "11=$work/target.sh"
QT_QPA_PLATFORM=xcb start_program "$bin"
wait_shortcut hotkey-CTRL+ALT+K || fail "the program's shortcut never reached the desktop"
show_editor
fires marker $CTRL $ALT $KEY_K || fail "Ctrl+Alt+K did not start its program"

press $ALT $KEY_F4
wait_state "$form1" Iconic || fail "after Alt+F4 the editor is $(wm_state "$form1"), not on the taskbar"
shot_window root kde-closed-editor
kill -0 "$pid" 2>/dev/null || fail "the program ended"
rm -f marker
n=$(lines_after_press marker $CTRL $ALT $KEY_K)
[ "$n" = 0 ] || fail "Ctrl+Alt+K still started its program after the editor was closed"
xdotool windowactivate "$form1" 2>/dev/null
wait_state "$form1" Normal || fail "the closed editor did not come back from the taskbar"
kill "$pid"; wait_exit "$pid" 10 || fail "the program did not end"
echo "PASS"
