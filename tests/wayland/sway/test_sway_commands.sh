#!/usr/bin/env bash
# The standard commands on sway, pressed through sway's own bindings (the
# program's lines) with real keys:
# - the layout switch asks sway over its IPC socket: the keyboard goes from
#   the first layout (us) to the second (ru);
# - sway has no screen saver of its own and none is on the bus, and it
#   minimises no windows: those hotkeys tell the user in a box;
# - without a bar (no tray) the editor shows at the start, with no box.
# ("Свернуть" there tells the user: a widget test; this session has no
# pointer that reaches XWayland's windows.)
set -u
bin=$1 data=$2 tools=$3
. "$(dirname "$0")/lib.sh"

# The index of the virtual keyboard's active layout, as sway lists it.
layout_index() {
  swaymsg -t get_inputs | tr -d '\n' | grep -o '"xkb_active_layout_index": [0-9]*' | head -n1 | grep -o '[0-9]*$'
}
# Presses keys $@ until a box of the program shows, up to 5 times.
box_after() {
  for _ in 1 2 3 4 5; do
    press "$@"
    box=$(wait_window '^  Plivona$' 2) && return 0
  done
  return 1
}
# Closes the box with Return on the session's keyboard, once sway gives it
# the focus.
close_box() {
  for _ in 1 2 3; do
    swaymsg '[title="^  Plivona$"] focus' >/dev/null 2>&1
    for _ in $(seq 1 20); do [ "$(focused_window)" = "  Plivona" ] && break; sleep 0.1; done
    press $RETURN
    wait_no_window '^  Plivona$' 3 && return 0
  done
  fail "the box did not close (the focus is on $(focused_window))"
}

new_test_folder
# No bar: no tray.  At its start the editor shows on the screen (it has
# nowhere else to go), and tells nothing.
grep -v -e '^bar {' -e '^  status_command' -e '^  tray_output' -e '^}' "$SWAY_CONFIG" >"$work/config" &&
  cat "$work/config" >"$SWAY_CONFIG"
swaymsg reload >/dev/null
for _ in $(seq 1 50); do
  dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.ListNames |
    grep -q org.kde.StatusNotifierWatcher || break
  sleep 0.1
done
# The layout: Ctrl+Alt+L; the screen saver: Ctrl+Alt+S; "Свернуть все": Ctrl+Alt+D.
write_config "34=Alt+Ctrl" "39=L" "44=TRUE" "35=Alt+Ctrl" "40=S" "45=TRUE" "37=Alt+Ctrl" "42=D" "47=TRUE"
QT_QPA_PLATFORM=xcb start_program "$bin"
wait_started 1
wait_no_window '^Form2$' 10 || fail "the splash stayed"
form1=$(xdotool search --name '^  Plivona V1\.1' | head -n1)
for _ in $(seq 1 50); do xwininfo -id "$form1" | grep -q 'IsViewable' && break; sleep 0.1; done
xwininfo -id "$form1" | grep -q 'IsViewable' || fail "without a tray the editor is not on the screen"
wait_window '^  Plivona$' 1 >/dev/null && fail "the start showed a box"
wait_lines_file 10 || fail "no lines for sway's bindings"
include_in_sway "$work/plivona-sway.conf"
start_focus_window
press $SHIFT
[ "$(layout_index)" = 0 ] || fail "the keyboard does not start in its first layout: $(swaymsg -t get_inputs)"
for _ in $(seq 1 10); do
  press $CTRL $ALT $KEY_L
  for _ in $(seq 1 20); do [ "$(layout_index)" = 1 ] && break 2; sleep 0.1; done
done
[ "$(layout_index)" = 1 ] || fail "the layout hotkey did not switch sway's layout: $(cat out.log)"
wait_window '^  Plivona$' 1 >/dev/null && fail "the layout switch showed a box"

refocus
box_after $CTRL $ALT $KEY_S || fail "the screen saver hotkey told nothing where sway has no screen saver"
shot_screen sway-no-saver
close_box
refocus
box_after $CTRL $ALT $KEY_D || fail "\"Свернуть все\" told nothing where sway minimises no windows"
shot_screen sway-no-show-desktop
close_box

kill "$pid"; wait_exit "$pid" 10 || fail "the program did not end"
echo "PASS"
