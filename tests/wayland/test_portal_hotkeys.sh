#!/usr/bin/env bash
# The program's hotkeys on a KDE Plasma Wayland session, through the desktop
# portal's global shortcuts (run by tests/wayland/session.sh), pressed on the
# session's keyboard while a Wayland window of another program has the focus:
# - with Qt on its Wayland plugin and on XWayland, the start-up pass binds
#   the combinations under the program's application id, and a press runs
#   its binding once; the information hotkey shows its box, and a press
#   while it is open is dropped;
# - the shortcuts end with the program, and a combination moved to another
#   binding fires that binding when the program runs again;
# - the keyboard-layout switch and "Свернуть все" reach KWin;
# - a combination the desktop itself holds (KWin's Alt+F4) makes the pass
#   fail, and then no other combination of the pass is left bound either.
set -u
bin=$1 data=$2 tools=$3
. "$(dirname "$0")/lib.sh"

new_test_folder
write_marker_script target.sh
start_focus_window

for platform in wayland xcb; do
  rm -f marker
  # Launch 1: Ctrl+Alt+K; open 1: F5.
  write_config "1=Alt+Ctrl" "2=K" "11=$work/target.sh" "20=F5" "28=$work/target.sh"
  QT_QPA_PLATFORM=$platform start_program "$bin"
  wait_shortcut hotkey-CTRL+ALT+K || fail "($platform) the program's shortcuts never reached the desktop"
  # The splash has gone and the editor waits on the taskbar (no tray here);
  # till then a window of the program may take the focus again.
  wait_editor_on_taskbar
  refocus
  fires marker $CTRL $ALT $KEY_K || fail "($platform) Ctrl+Alt+K was bound but did not start its program"
  n=$(lines_after_press marker $KEY_F5)
  [ "$n" = 1 ] || fail "($platform) one press of F5 started its target $n times"
  focus_window_active || fail "($platform) the focus left the other program's window"
  grep -qx "key 16777268" "$focus_log" && fail "($platform) F5 reached the focused window as well"
  if [ "$platform" = xcb ]; then
    # The information hotkey shows its box (an X11 window, seen on XWayland).
    press $CTRL $ALT $SHIFT $RETURN
    info=$(wait_window '^Plivona \(информация\)$' 10) || fail "the information hotkey showed no box"
    # A press while one of the program's boxes is open is dropped.
    n=$(lines_after_press marker $CTRL $ALT $KEY_K)
    [ "$n" = 0 ] || fail "Ctrl+Alt+K started its program while the information box was open"
    click_at "$info" 20 20
    press $RETURN
    wait_no_window '^Plivona \(информация\)$' 10 || fail "the information box did not close"
  fi
  kill "$pid"; wait_exit "$pid" 10 || fail "($platform) the program did not end"
  # Ending the program withdraws its shortcuts.
  rm -f marker
  fires marker $CTRL $ALT $KEY_K && fail "($platform) the shortcut still fired after the program ended"
done

# The desktop keeps the key of a shortcut even while the program is not
# running: Ctrl+Alt+K, moved from launch 1 to launch 2, still fires, now
# launch 2's target.
printf '#!/bin/sh\necho second >>%s/marker\n' "$work" >target2.sh
chmod +x target2.sh
rm -f marker
write_config "1=Alt+Ctrl" "2=J" "11=$work/target.sh" "3=Alt+Ctrl" "4=K" "12=$work/target2.sh"
QT_QPA_PLATFORM=wayland start_program "$bin"
wait_shortcut hotkey-CTRL+ALT+J || fail "the moved combination's pass never reached the desktop"
wait_editor_on_taskbar
refocus
fires marker $CTRL $ALT $KEY_K || fail "Ctrl+Alt+K, moved to launch 2, did not fire"
[ "$(cat marker)" = second ] || fail "Ctrl+Alt+K started $(cat marker), not launch 2's target"
kill "$pid"; wait_exit "$pid" 10 || fail "the program did not end"

# The keyboard-layout switch and "Свернуть все" go to KWin's own services
# (an X11 request would reach the X11 windows only).
layout() {
  dbus-send --session --print-reply --dest=org.kde.keyboard /Layouts org.kde.KeyboardLayouts.getLayout |
    awk '/uint32/ {print $2}'
}
# KWin's "show the desktop" mode, as it tells the X11 windows (not set: off).
showing_desktop() {
  xprop -root _NET_SHOWING_DESKTOP 2>/dev/null | grep -o '[01]$' || echo 0
}
write_config "34=Alt+Ctrl" "39=L" "44=TRUE" "37=Alt+Ctrl" "42=D" "47=TRUE"
QT_QPA_PLATFORM=wayland start_program "$bin"
wait_shortcut hotkey-CTRL+ALT+D || fail "the commands' shortcuts never reached the desktop"
[ "$(layout)" = 0 ] || fail "the session does not start on its first layout"
for _ in $(seq 1 10); do
  press $CTRL $ALT $KEY_L
  sleep 0.5
  [ "$(layout)" = 1 ] && break
done
[ "$(layout)" = 1 ] || fail "the layout hotkey left the desktop on layout $(layout)"
[ "$(showing_desktop)" = 0 ] || fail "the desktop was shown before the hotkey"
press $CTRL $ALT $KEY_D
for _ in $(seq 1 30); do [ "$(showing_desktop)" = 1 ] && break; sleep 0.1; done
[ "$(showing_desktop)" = 1 ] || fail "\"Свернуть все\" did not show the desktop"
kill "$pid"; wait_exit "$pid" 10 || fail "the program did not end"

# Alt+F4 is KWin's own: the pass fails as a whole.
rm -f marker
write_config "1=Alt" "2=F4" "11=$work/target.sh" "20=F5" "28=$work/target.sh"
QT_QPA_PLATFORM=xcb start_program "$bin"
wait_started 1
# KDE 6.7 asks first, and then lists Alt+F4 as granted.
approve_new_shortcuts
wait_shortcut hotkey-F5 || fail "the refused pass never asked the desktop"
sleep 1
fires marker $KEY_F5 && fail "F5 fired although the pass with Alt+F4 failed"
kill "$pid"; wait_exit "$pid" 10 || fail "the program did not end"
echo "PASS"
