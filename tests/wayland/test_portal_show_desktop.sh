#!/usr/bin/env bash
# "Свернуть все" toggles on a KDE Plasma Wayland session (run by
# tests/wayland/session.sh), as on X11 and Windows: the first press has KWin
# show the desktop (its own window, a stand-in for Plasma's, comes to the
# front and takes the focus from the other program's window), the second
# brings the windows back.  KWin's own listing and its showingDesktop mode
# tell what the user sees; with Qt on its Wayland plugin and on XWayland,
# two rounds each.
set -u
bin=$1 data=$2 tools=$3
. "$(dirname "$0")/lib.sh"

# KWin's "show the desktop" mode: true or false.
showing_desktop() {
  dbus-send --session --print-reply --dest=org.kde.KWin /KWin org.freedesktop.DBus.Properties.Get \
    string:org.kde.KWin string:showingDesktop 2>/dev/null | awk '/boolean/ {print $3}'
}
# Whether KWin lists window $1 (its caption) as active ("true" or "false").
active_in_kwin() {
  kwin_windows | awk -F'|' -v caption="$1" '$1 == caption {print $3}'
}
# Waits up to 5 s until KWin shows the desktop ($1: true) or not (false),
# with the focus on the desktop's window or back on the other program's.
wait_desktop_shown() {
  local desktop=$1 other=true
  [ "$desktop" = true ] && other=false
  for _ in $(seq 1 50); do
    [ "$(showing_desktop)" = "$desktop" ] && [ "$(active_in_kwin 'Plivona test desktop')" = "$desktop" ] &&
      [ "$(active_in_kwin 'Plivona test focus')" = "$other" ] && return 0
    sleep 0.1
  done
  return 1
}

new_test_folder
"$tools/desktop_window" >/dev/null 2>&1 &
pid2=$!
for _ in $(seq 1 100); do kwin_windows | grep -q '^Plivona test desktop|' && break; sleep 0.1; done
kwin_windows | grep -q '^Plivona test desktop|' || fail "KWin did not list the desktop's window"
start_focus_window
# CommandSection 4: Ctrl+Alt+D.
write_config "37=Alt+Ctrl" "42=D" "47=TRUE"

for platform in wayland xcb; do
  QT_QPA_PLATFORM=$platform start_program "$bin"
  wait_shortcut hotkey-CTRL+ALT+D || fail "($platform) the shortcut never reached the desktop"
  wait_editor_on_taskbar
  refocus
  wait_desktop_shown false || fail "($platform) KWin showed the desktop before the hotkey: $(kwin_windows)"
  for round in 1 2; do
    press $CTRL $ALT $KEY_D
    wait_desktop_shown true ||
      fail "($platform, round $round) the first press did not show the desktop (KWin's mode: $(showing_desktop)): $(kwin_windows)"
    press $CTRL $ALT $KEY_D
    wait_desktop_shown false ||
      fail "($platform, round $round) the second press did not bring the windows back (KWin's mode: $(showing_desktop)): $(kwin_windows)"
    focus_window_active || fail "($platform, round $round) the other program's window did not get the focus back"
  done
  kill "$pid"; wait_exit "$pid" 10 || fail "($platform) the program did not end"
done
echo "PASS"
