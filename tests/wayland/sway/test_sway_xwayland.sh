#!/usr/bin/env bash
# Started with WAYLAND_DISPLAY unset, as some launchers do, on Qt's X11
# plugin: the X server is XWayland (its XWAYLAND extension), so the session
# is a Wayland one whatever the environment says.  The program takes no X11
# grab (one would fire only while an X11 window has the focus): the pass
# takes the portal's path, which sway refuses, and writes the lines of
# sway's bindings; a press of Ctrl+Alt+K while a Wayland window has the focus
# does nothing until they are in sway's config, and starts the bound program
# after.
set -u
bin=$1 data=$2 tools=$3
. "$(dirname "$0")/lib.sh"

new_test_folder
write_marker_script target.sh
write_config "1=Alt+Ctrl" "2=K" "11=$work/target.sh"
start_focus_window
env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$bin" >"$work/out.log" 2>&1 &
pid=$!
wait_started 1
wait_lines_file 10 || fail "without WAYLAND_DISPLAY the program took the X11 path on XWayland: no lines for sway"
grep -qx "bindsym --to-code Ctrl+Alt+k exec $bin --press [0-9]*" plivona-sway.conf ||
  fail "no line binds Ctrl+Alt+k: $(cat plivona-sway.conf)"
refocus
# No grab of the program's own sees the press.
press $CTRL $ALT $KEY_K
sleep 1
[ -e marker ] && fail "a press started the bound program without sway's bindings"
include_in_sway "$work/plivona-sway.conf"
refocus
for _ in $(seq 1 10); do
  press $CTRL $ALT $KEY_K
  for _ in $(seq 1 20); do [ -s marker ] && break 2; sleep 0.1; done
done
[ -s marker ] || fail "Ctrl+Alt+K in sway's bindings did not start the bound program: $(cat out.log)"
kill "$pid"; wait_exit "$pid" 10 || fail "the program did not end"
echo "PASS"
