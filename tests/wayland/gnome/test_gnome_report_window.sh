#!/usr/bin/env bash
# The report window of a failed "Прописать кнопки" on a GNOME Wayland
# session (48 or 51, run by tests/wayland/gnome/session.sh), with real
# clicks (Mutter's remote-desktop pointer), on XWayland and on Qt's Wayland
# plugin: it is wide enough for the frame to show its whole title, and
# "Закрыть" closes it.  The pass fails because GNOME itself holds the
# combination (the screen lock moved to Ctrl+Alt+L), so no dialog asks.
# Test windows with this title showed it whole in Mutter's frame around an
# X11 window at a client width of 330 and cut ("PLIVONA
# V1.1->ERROR->Mes...") at 311; in the frame Qt draws itself on the Wayland
# plugin whole at 344 and cut under the close button at 311 (its frame one
# pixel wider on each side).  The screenshots (gnome-report-window beside
# the program) show the report and the editor's about page on each
# platform.
set -u
bin=$1 data=$2
. "$(cd "$(dirname "$0")" && pwd)/lib.sh"

new_gnome_test gnome-report-window
gsettings set org.gnome.settings-daemon.plugins.media-keys screensaver "['<Control><Alt>l']"
write_config "1=Alt+Ctrl" "2=L" "11=/bin/true"

# The line of the window titled $1 in windows, once it is drawn; waits up
# to 10 s.
drawn_window() {
  local line
  for _ in $(seq 1 100); do
    line=$(windows | grep -F " $1" | awk '$3 > 0 && $4 > 0' | tail -n1)
    [ -n "$line" ] && { echo "$line"; return 0; }
    sleep 0.1
  done
  return 1
}

for platform in xcb wayland; do
  use_platform $platform
  case $platform in
    xcb) room=330 ;;         # the client area, inside Mutter's frame
    wayland) room=346 ;;     # the frame Qt draws, around a client area of 344
  esac
  QT_QPA_PLATFORM=$platform start_program "$bin"
  raise_editor soft
  # The about page: the tab "О программе", at the right of the tab bar.
  click_editor 693 12
  sleep 0.5
  screenshot "$platform-about"
  apply_button
  drawn_window "Plivona" >/dev/null || fail "($platform) no box after applying: $(windows)"
  sleep 0.3
  screenshot "$platform-box"
  box_ok "$platform"
  window=$(drawn_window "$report") || fail "($platform) no report window: $(windows)"
  sleep 0.5
  screenshot "$platform-report"
  read -r _ _ width height _ <<<"$window"
  [ "$width" -ge "$room" ] || fail "($platform) the report window is $width wide: its frame cuts the title below $room"
  grep -q "|  Alt+Ctrl+L  |  Глюк !!!" < <(iconv -f CP1251 -t UTF-8 error.pvo) || fail "($platform) error.pvo does not mark Alt+Ctrl+L"
  click_in "$window" 54 $((height - 18))
  for _ in $(seq 1 50); do windows | grep -qF " $report" || break; sleep 0.1; done
  windows | grep -qF " $report" && fail "($platform) \"Закрыть\" did not close the report window"
  rm -f error.pvo
  kill "$pid"; wait_exit "$pid" 10 || fail "($platform) the program did not end"
done
echo "PASS"
