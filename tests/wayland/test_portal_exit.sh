#!/usr/bin/env bash
# "Выход" on a KDE Plasma Wayland session without a notification area (run
# by tests/wayland/session.sh), the program on XWayland: the editor waits
# minimised on the taskbar, and a click on "Выход", or Escape in one of its
# fields, ends the program, with the session's own mouse and keyboard.
set -u
bin=$1 data=$2 tools=$3
. "$(dirname "$0")/lib.sh"

new_test_folder
# "Свернуть все" switched on, so that its fields take the focus.
write_config "1=Alt+Ctrl" "2=K" "11=/bin/true" "47=TRUE"
start_fake_input
ESCAPE=1

# Brings the editor, waiting minimised, to the front, as from the taskbar,
# and prints the top left corner of its client area: "X Y".
editor_to_front() {
  local place
  for _ in $(seq 1 50); do
    place=$(kwin_script 'for (const w of workspace.windowList())
      if (w.caption.includes("Plivona V1.1")) {
        w.minimized = false; workspace.activeWindow = w;
        if (w.active) console.info("TAG|" + w.clientGeometry.x + " " + w.clientGeometry.y);
      }')
    [ -n "$place" ] && { sleep 0.5; echo "$place"; return 0; }
    sleep 0.1
  done
  return 1
}

# Clicks at ($3, $4) of the client area at ($1, $2).
click_editor() {
  fake_input click $(($1 + $3)) $(($2 + $4))
}

platform=xcb
# "Выход" stands on the bottom panel at (616, 299), 137 x 33.
QT_QPA_PLATFORM=$platform start_program "$bin"
approve_new_shortcuts
wait_editor_on_taskbar
read -r x y <<<"$(editor_to_front)" || fail "($platform) the editor did not come to the front"
click_editor "$x" "$y" 684 316
wait_exit "$pid" 10 || fail "($platform) \"Выход\" did not end the program: $(kwin_windows)"
expect_clean_exit "$pid" 1 "$work/out.log"

# Escape in ComboBox12, on the page shown first at (32, 152), about 26
# pixels below the top of the client area.
QT_QPA_PLATFORM=$platform start_program "$bin"
wait_editor_on_taskbar
read -r x y <<<"$(editor_to_front)" || fail "($platform) the editor did not come to the front"
click_editor "$x" "$y" 90 190
sleep 0.5
press $ESCAPE
wait_exit "$pid" 10 || fail "($platform) Escape in a field did not end the program: $(kwin_windows)"
expect_clean_exit "$pid" 1 "$work/out.log"
echo "PASS"
