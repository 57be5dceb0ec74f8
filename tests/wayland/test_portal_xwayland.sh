#!/usr/bin/env bash
# Started with WAYLAND_DISPLAY and XDG_SESSION_TYPE unset, as some launchers
# do, on Qt's X11 plugin: the X server is XWayland (its XWAYLAND extension),
# so the session is a Wayland one whatever the environment says.  The
# program takes no X11 grab, which would fire only while an X11 window has
# the focus: its hotkeys are the portal's, and Ctrl+Alt+K starts its program
# while a Wayland window has the focus.
set -u
bin=$1 data=$2 tools=$3
. "$(dirname "$0")/lib.sh"

new_test_folder
write_marker_script target.sh
start_focus_window
write_config "1=Alt+Ctrl" "2=K" "11=$work/target.sh"
env -u WAYLAND_DISPLAY -u XDG_SESSION_TYPE QT_QPA_PLATFORM=xcb "$bin" >"$work/out.log" 2>&1 &
pid=$!
wait_shortcut hotkey-CTRL+ALT+K || fail "without WAYLAND_DISPLAY the program's shortcuts never reached the desktop (an X11 grab on XWayland instead)"
wait_editor_on_taskbar
refocus
fires marker $CTRL $ALT $KEY_K || fail "Ctrl+Alt+K did not start its program while a Wayland window had the focus"
focus_window_active || fail "the focus left the other program's window"
kill "$pid"; wait_exit "$pid" 10 || fail "the program did not end"
echo "PASS"
