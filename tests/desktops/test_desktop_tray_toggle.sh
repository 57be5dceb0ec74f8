#!/usr/bin/env bash
# A right click on the program's icon on the desktop's own panel (real input
# through XTest) switches the hotkeys off, with their box, and the next one
# switches them on again.  Xfce's, MATE's and LXQt's StatusNotifier hosts do
# not call the item's ContextMenu as Plasma's does: they open the item's
# menu over D-Bus (Xfce only one that has entries, else its own panel menu).
# The bound Ctrl+Alt+K stops firing and fires again, and nothing of the
# host's stays open over the desktop.
set -u
bin=$1 data=$2
. "$(dirname "$0")/lib.sh"
new_work_folder
cp "$data/pv11.pvh" .
printf '#!/bin/sh\necho fired >>%s/marker\n' "$work" >target.sh
chmod +x target.sh
write_config "1=Alt+Ctrl" "2=K" "11=$work/target.sh"
before_program
start_program "$bin"
wait_started 1
wait_no_window '^Form2$' 10 || fail "the splash stayed"
# Still on the screen here, the editor would be taken below for one that a
# right click showed.
wait_no_window '^  Plivona V1\.1' 10 || fail "the editor stayed on the screen after the splash"
wait_tray_icon 20 || fail "no icon of the program on the panel"

# Whether Ctrl+Alt+K starts the target (a few presses, for a slow machine).
fires() {
  local before
  before=$(cat marker 2>/dev/null | wc -l)
  for _ in 1 2 3; do
    xdotool key --clearmodifiers ctrl+alt+k
    for _ in $(seq 1 15); do
      [ "$(cat marker 2>/dev/null | wc -l)" -gt "$before" ] && return 0
      sleep 0.1
    done
  done
  return 1
}
# A right click, its box closed with Return as a user does.
right_click() {
  click_icon 3
  local box
  box=$(wait_window '^  Plivona$' 10) || { shot "no-box-$1"; fail "no box after right click $1 (see $shots_prefix-no-box-$1.png)"; }
  shot "box-$1"
  xdotool windowactivate --sync "$box" 2>/dev/null
  xdotool key --clearmodifiers Return
  if ! wait_no_window '^  Plivona$' 5; then
    # A host's menu that holds the keyboard takes the first Return.
    shot "box-stays-$1"
    fail "Return did not close the box of right click $1 (see $shots_prefix-box-stays-$1.png)"
  fi
}

fires || fail "Ctrl+Alt+K did not fire after the start"
right_click 1
sleep 0.5
fires && fail "Ctrl+Alt+K still fires after the right click switched the hotkeys off"
right_click 2
fires || fail "Ctrl+Alt+K did not fire after the second right click switched the hotkeys on"
shot after-toggle
xdotool search --onlyvisible --name '^  Plivona V1\.1' >/dev/null 2>&1 && fail "a right click showed the editor"
kill "$pid"; wait_exit "$pid" 10 || fail "the program did not end"
echo "PASS"
