#!/usr/bin/env bash
# A desktop with no notification area (run with XSESSION_NO_TRAY=1): "Выход"
# ends the program, clicked or reached with Escape from a field, although a
# close of the editor from outside only sends it to the taskbar.  Round one
# clicks "Выход" on the editor brought back from the taskbar; round two
# first closes the editor from outside (Alt+F4), which leaves the program
# running with the editor minimised, then brings it back and presses Escape
# in a field.  Keys go to the field only once the click has put the focus
# there (read over the accessibility bus, on a private session bus).
set -u
bin=$1 data=$2
if [ -z "${PLIVONA_PRIVATE_BUS:-}" ]; then
  PLIVONA_PRIVATE_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi
. "$(dirname "$0")/lib.sh"
new_test_folder
# "Свернуть все" switched on, so that its fields take the focus.
write_config "1=Alt+Ctrl" "2=K" "11=/bin/true" "47=TRUE"
xdotool search --name '^panel$' >/dev/null 2>&1 && fail "a tray host is running"

# Starts the program and brings its editor from the taskbar onto the
# screen; $form1, its window.
start_and_show() {
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 start_program "$bin"
  wait_started 1
  wait_no_window '^Form2$' 10 || fail "the splash stayed"
  form1=$(xdotool search --name '^  Plivona V1\.1' | head -n1)
  wait_state "$form1" Iconic || fail "the editor is $(wm_state "$form1") after the splash, not on the taskbar"
  show_editor
}
show_editor() {
  xdotool windowactivate --sync "$form1" 2>/dev/null
  wait_state "$form1" Normal || fail "the window manager could not bring the editor back"
  wait_window '^  Plivona V1\.1' 5 >/dev/null || fail "the editor is not on the screen"
  sleep 0.3
}

# "Выход" stands on the bottom panel at (616, 299), 137 x 33.
start_and_show
click_at "$form1" 684 315
wait_exit "$pid" 10 || { shot_window root no-tray-exit; fail "\"Выход\" did not end the program: it is $(wm_state "$form1")"; }
expect_clean_exit "$pid" 1 "$work/out.log"

start_and_show
xdotool key --clearmodifiers alt+F4
wait_state "$form1" Iconic || fail "closed from outside, the editor is $(wm_state "$form1"), not on the taskbar"
sleep 0.5
kill -0 "$pid" 2>/dev/null || fail "a close of the editor from outside ended the program"
show_editor
# The page "Стандартные команды" shows first; its fourth row holds
# ComboBox12 at (32, 152) on the page, about 26 pixels below the top of
# the window's client area.
click_into_field "$form1" 90 190 || fail "the click did not put the focus into the field"
xdotool key --clearmodifiers Escape
wait_exit "$pid" 10 || { shot_window root no-tray-escape; fail "Escape in a field did not end the program: it is $(wm_state "$form1")"; }
expect_clean_exit "$pid" 1 "$work/out.log"
echo "PASS"
