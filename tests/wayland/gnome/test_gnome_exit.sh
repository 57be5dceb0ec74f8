#!/usr/bin/env bash
# "Выход" on a GNOME Wayland session (48 or 51, run by
# tests/wayland/gnome/session.sh), which has no notification area: the
# editor waits minimised, and a click on "Выход", or Escape in one of its
# fields, ends the program, on XWayland and on Qt's Wayland plugin alike,
# with real clicks and keys (Mutter's remote-desktop pointer and keyboard).
# The session holds GNOME's approval of the shortcuts already, so no dialog
# asks.
set -u
bin=$1 data=$2
. "$(cd "$(dirname "$0")" && pwd)/lib.sh"

new_gnome_test gnome-exit
# "Свернуть все" switched on, so that its fields take the focus.
write_config "1=Alt+Ctrl" "2=K" "11=/bin/true" "47=TRUE"
approve

for p in xcb wayland; do
  use_platform $p
  # "Выход" stands on the bottom panel at (616, 299), 137 x 33.
  QT_QPA_PLATFORM=$platform start_program "$bin"
  show_editor
  click_editor 684 316
  wait_exit "$pid" 10 || { screenshot "exit-$platform"; fail "($platform) \"Выход\" did not end the program: $(windows)"; }
  expect_clean_exit "$pid" 1 "$work/out.log"

  # Escape in ComboBox12, on the page shown first at (32, 152), about 26
  # pixels below the top of the client area.  The program misses the first
  # key of a new remote-desktop keyboard: a Shift goes first.
  QT_QPA_PLATFORM=$platform start_program "$bin"
  show_editor
  click_editor 90 190 $shift $escape
  wait_exit "$pid" 10 || { screenshot "escape-$platform"; fail "($platform) Escape in a field did not end the program: $(windows)"; }
  expect_clean_exit "$pid" 1 "$work/out.log"
done
echo "PASS"
