#!/usr/bin/env bash
# The tray on a Wayland session: with a notification area on the session bus
# (tests/wayland/support/tray_host, a StatusNotifierWatcher with a host), the
# program shows its icon there, on XWayland and on Qt's Wayland plugin.  After
# the splash the editor goes to the tray and a left click on the icon brings
# it back (seen on XWayland); a right click withdraws the hotkeys with a box,
# and the next one binds them again.
set -u
bin=$1 data=$2 tools=$3
. "$(dirname "$0")/lib.sh"

new_work_folder
trap 'kill ${pid:-} ${host:-} 2>/dev/null; rm -rf "$work"' EXIT
cp "$data/pv11.pvh" .
printf '#!/bin/sh\necho started >>%s/marker\n' "$work" >target.sh
chmod +x target.sh
"$tools/tray_host" >host.log 2>&1 &
host=$!
for _ in $(seq 1 50); do grep -q '^ready' host.log && break; sleep 0.1; done
grep -q '^ready' host.log || fail "the notification area did not start: $(cat host.log)"
start_focus_window

write_config "1=Alt+Ctrl" "2=K" "11=$work/target.sh"
# Clicks the icon as a panel does: $1 is Activate (left) or ContextMenu
# (right).  The answer waits for the box a right click shows, so it is not
# waited for beyond half a second; what the click did is checked after.
click_icon() {
  dbus-send --session --print-reply --reply-timeout=500 --dest="$service" "$path" \
    "org.kde.StatusNotifierItem.$1" int32:100 int32:100 >/dev/null 2>&1
}
# Waits until the focus window has lost the focus to one of the program's.
wait_focus_lost() {
  for _ in $(seq 1 50); do focus_window_active || return 0; sleep 0.1; done
  return 1
}

for platform in xcb wayland; do
  rm -f marker
  seen=$(grep -c '^item ' host.log)
  QT_QPA_PLATFORM=$platform start_program "$bin"
  for _ in $(seq 1 100); do [ "$(grep -c '^item ' host.log)" -gt "$seen" ] && break; sleep 0.1; done
  read -r _ service path < <(grep '^item ' host.log | tail -n +$((seen + 1)) | head -n1)
  [ -n "${path:-}" ] || fail "($platform) the program showed no icon in the notification area"
  wait_shortcut hotkey-CTRL+ALT+K || fail "($platform) the program's shortcuts never reached the desktop"
  if [ "$platform" = xcb ]; then
    # The editor goes to the tray after the splash (not to the taskbar),
    # and a left click on the icon brings it back.
    wait_started 1
    wait_no_window '^Form2$' 10 || fail "the splash stayed"
    form1=$(xdotool search --name '^  Plivona V1\.1' | head -n1)
    wait_state "$form1" Withdrawn || fail "the editor is $(wm_state "$form1") after the splash, not in the tray"
    click_icon Activate
    wait_state "$form1" Normal || fail "a left click on the icon left the editor $(wm_state "$form1")"
  else
    wait_splash_gone
  fi
  refocus
  sleep 0.5
  focus_window_active || fail "($platform) a window of the program kept the focus"
  fires marker $CTRL $ALT $KEY_K || fail "($platform) Ctrl+Alt+K did not start its program"

  # A right click withdraws the hotkeys and says so in a box, closed with
  # Enter; the next one binds them again.
  click_icon ContextMenu
  wait_focus_lost || fail "($platform) a right click on the icon showed no box"
  press $RETURN
  sleep 0.5
  refocus
  rm -f marker
  fires marker $CTRL $ALT $KEY_K && fail "($platform) Ctrl+Alt+K still fired after a right click on the icon"
  click_icon ContextMenu
  wait_focus_lost || fail "($platform) the second right click on the icon showed no box"
  press $RETURN
  sleep 0.5
  refocus
  fires marker $CTRL $ALT $KEY_K || fail "($platform) Ctrl+Alt+K did not fire after the second right click"
  kill "$pid"; wait_exit "$pid" 10 || fail "($platform) the program did not end"
done
echo "PASS"
