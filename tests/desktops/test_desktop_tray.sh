#!/usr/bin/env bash
# On the desktop's own panel (a StatusNotifier host: Xfce's, MATE's, LXQt's
# or Plasma's tray), with real input: the program's icon shows once the
# splash has gone, and a left click on it brings the editor back.
set -u
bin=$1 data=$2
. "$(dirname "$0")/lib.sh"
new_work_folder
cp "$data/pv11.pvh" .
write_config
sni_host || fail "the desktop has no StatusNotifier host"
before_program
start_program "$bin"
wait_started 1
wait_no_window '^Form2$' 10 || fail "the splash stayed"
# The editor goes to the tray once the window manager has mapped it.
wait_no_window '^  Plivona V1\.1' 10 || fail "the editor stayed on the screen"
wait_tray_icon 20 || fail "no icon of the program on the panel"

left_click_brings_editor
echo "PASS (icon at $icon_x,$icon_y)"
