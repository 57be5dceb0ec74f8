#!/usr/bin/env bash
# A desktop portal slow to answer when the program starts, on a KDE Plasma
# Wayland session (run by tests/wayland/session.sh): the portal service
# (xdg-desktop-portal) frozen for 12 s, then KDE's backend of it
# (xdg-desktop-portal-kde) for 15 s.  Each time, while the portal is still
# frozen, the splash shows and goes and the editor waits on the taskbar: the
# portal holds up neither.  Once the portal answers, the start-up pass still
# binds the set, and the key starts its program.
set -u
bin=$1 data=$2 tools=$3
. "$(dirname "$0")/lib.sh"

frozen=
trap 'kill -CONT $frozen 2>/dev/null; kill ${pid:-} 2>/dev/null; rm -rf "$work"' EXIT

new_work_folder
trap 'kill -CONT $frozen 2>/dev/null; kill ${pid:-} 2>/dev/null; rm -rf "$work"' EXIT
cp "$data/pv11.pvh" .
printf '#!/bin/sh\necho started >>%s/marker\n' "$work" >target.sh
chmod +x target.sh
start_focus_window
write_config "1=Alt+Ctrl" "2=K" "11=$work/target.sh"

# Both parts of the portal answer before the freeze.
dbus-send --session --print-reply --dest=org.freedesktop.portal.Desktop /org/freedesktop/portal/desktop \
  org.freedesktop.DBus.Properties.Get string:org.freedesktop.portal.GlobalShortcuts string:version \
  >/dev/null || fail "no portal"
for name in org.freedesktop.portal.Desktop org.freedesktop.impl.portal.desktop.kde; do
  case $name in *kde) seconds=15 ;; *) seconds=12 ;; esac
  frozen=$(owner_pid $name)
  [ -n "$frozen" ] || fail "nothing owns $name"
  kill -STOP "$frozen"
  thawed_at=$(( $(date +%s) + seconds ))
  rm -f marker
  QT_QPA_PLATFORM=xcb start_program "$bin"
  wait_window '^Form2$' 10 >/dev/null || fail "($name frozen) no splash"
  wait_editor_on_taskbar
  [ "$(date +%s)" -lt "$thawed_at" ] || fail "($name frozen) the editor came only after the portal answered"
  while [ "$(date +%s)" -lt "$thawed_at" ]; do sleep 0.2; done
  kill -CONT "$frozen"; frozen=
  wait_shortcut hotkey-CTRL+ALT+K || fail "($name frozen for $seconds s) the start-up pass never reached the desktop"
  refocus
  fires marker $CTRL $ALT $KEY_K || fail "($name frozen for $seconds s) Ctrl+Alt+K did not start its program"
  kill "$pid"; wait_exit "$pid" 10 || fail "the program did not end"
done
echo "PASS"
