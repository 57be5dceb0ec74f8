#!/usr/bin/env bash
# Where the editor goes on a GNOME Wayland session (48 or 51, run by
# tests/wayland/gnome/session.sh), which has no notification area, with
# real clicks and keys (Mutter's remote-desktop pointer and keyboard):
# - on XWayland, "Свернуть", the title bar's "–" and GNOME's own minimise
#   key (Super+H) minimise it, and the hotkeys stay on;
# - closed from outside (the title bar's ×, Alt+F4) it is minimised too,
#   and the program goes on with its hotkeys withdrawn;
# - on Qt's Wayland plugin "Свернуть", Super+H and Alt+F4 do the same.
# The session holds GNOME's approval of the shortcuts already, so no dialog
# asks.
set -u
bin=$1 data=$2
. "$(cd "$(dirname "$0")" && pwd)/lib.sh"

new_gnome_test gnome-minimise
printf '#!/bin/sh\necho started >>%s/marker\n' "$work" >target.sh
chmod +x target.sh
write_config "1=Alt+Ctrl" "2=K" "11=$work/target.sh"
approve

# Clicks at ($1, $2) from the top right corner of the editor's frame, which
# Mutter draws around an X11 window: its title bar is 37 pixels high.
click_title_bar() {
  local x y width
  read -r x y width <<<"$(shell_eval "const f = $editor_js.get_frame_rect(); [f.x, f.y, f.width].join(' ')")"
  python3 "$here/press_keys.py" "click:$((x + width - $1)),$((y + $2))"
}
# The ways to send the editor off the screen, each a command.
svernut() { click_editor 505 316; }   # "Свернуть", at (429, 299), 153 x 33
title_minimise() { click_title_bar 52 18; }
title_close() { click_title_bar 19 18; }
super_h() { python3 "$here/press_keys.py" $shift $super_h; }
alt_f4() { python3 "$here/press_keys.py" $shift $alt_f4; }

# Sends the editor, on the screen, off it with way $1: it is minimised and
# the program goes on; its hotkeys then fire, or not ($2: on or off).
expect_minimised() {
  local way=$1 keys=$2
  show_editor
  "$way"
  wait_minimised || { screenshot "$platform-$way"; fail "($platform) $way left the editor on the screen: $(windows)"; }
  sleep 0.5
  kill -0 "$pid" 2>/dev/null || fail "($platform) the program ended after $way"
  rm -f marker
  if [ "$keys" = on ]; then
    fires marker 5 || fail "($platform) after $way Ctrl+Alt+K did not start its program"
  else
    fires marker 3 && fail "($platform) after $way Ctrl+Alt+K still started its program"
  fi
  return 0
}

use_platform xcb
QT_QPA_PLATFORM=$platform start_program "$bin"
wait_editor
fires marker || fail "the start-up pass bound nothing: $(cat out.log)"
for way in svernut title_minimise super_h; do expect_minimised $way on; done
expect_minimised title_close off
expect_minimised alt_f4 off
kill "$pid"; wait_exit "$pid" 10 || fail "the program did not end"

use_platform wayland
QT_QPA_PLATFORM=$platform start_program "$bin"
wait_editor
fires marker || fail "the start-up pass bound nothing on the Wayland plugin: $(cat out.log)"
for way in svernut super_h; do expect_minimised $way on; done
expect_minimised alt_f4 off
kill "$pid"; wait_exit "$pid" 10 || fail "the program did not end"
echo "PASS"
