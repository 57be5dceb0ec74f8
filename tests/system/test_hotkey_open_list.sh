#!/usr/bin/env bash
# A hotkey pressed while one of the editor's drop-down lists is open (the
# list then holds the keyboard) still starts its bound program.
set -u
bin=$1 data=$2
. "$(dirname "$0")/lib.sh"
new_test_folder
write_marker_script "$work/bound script.sh"
write_config "1=Alt+Ctrl" "2=K" "11=$work/bound script.sh"
start_program "$bin"

wait_past_splash
sleep 0.5
click_tray 1
form1=$(wait_window '^  Plivona V1\.1 {133}[0-9]' 10) || fail "the left click did not bring the editor back"
xdotool windowactivate --sync "$form1" 2>/dev/null
sleep 0.3

# The first page ("Запуск программ"), a click into its first modifier field
# (ComboBox1), and F4 opens the field's list.
click_at "$form1" 49 16
sleep 0.3
click_at "$form1" 60 69
sleep 0.3
visible_windows() {
  xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l
}
before=$(visible_windows)
xdotool key F4
opened=0
for _ in $(seq 1 30); do
  [ "$(visible_windows)" -gt "$before" ] && { opened=1; break; }
  sleep 0.1
done
[ "$opened" = 1 ] || fail "the list did not open"

xdotool key ctrl+alt+k
for _ in $(seq 1 50); do
  [ -f "$work/marker" ] && break
  sleep 0.1
done
[ -f "$work/marker" ] || fail "the press made while the list was open started nothing"
echo "PASS"
