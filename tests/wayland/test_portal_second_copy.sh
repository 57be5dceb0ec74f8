#!/usr/bin/env bash
# A second copy of the program on a KDE Plasma Wayland session (run by
# tests/wayland/session.sh), as on X11: the first copy holds the hotkeys;
# the second opens no portal session of its own, its "Прописать кнопки"
# fails with every binding refused, and it runs on with nothing bound.  A
# press starts the first copy's target once, and when the second copy ends
# the first copy's keys still work (KDE withdraws every shortcut of the
# application when any of its sessions closes).  The second copy comes
# twice: as the first came, and with XDG_RUNTIME_DIR unset, as some
# launchers start programs (then no file in the runtime folder can tell it
# that the first copy runs; the first copy's name on the session bus does).
set -u
bin=$1 data=$2 tools=$3
. "$(dirname "$0")/lib.sh"

new_work_folder
dbus-monitor --session "type='method_call',interface='org.freedesktop.portal.GlobalShortcuts',member='CreateSession'" \
  >"$work/portal.log" 2>&1 &
monitor=$!
trap 'kill ${pid:-} ${first:-} $monitor 2>/dev/null; rm -rf "$work"' EXIT
sessions() { grep -c 'member=CreateSession$' "$work/portal.log"; }

cp "$data/pv11.pvh" .
printf '#!/bin/sh\necho started >>%s/marker\n' "$work" >target.sh
chmod +x target.sh
start_focus_window
write_config "1=Alt+Ctrl" "2=K" "11=$work/target.sh"

# The first copy, on Qt's Wayland plugin.
QT_QPA_PLATFORM=wayland start_program "$bin"
first=$pid
wait_shortcut hotkey-CTRL+ALT+K || fail "the first copy's shortcut never reached the desktop"
sleep 3
refocus
fires marker $CTRL $ALT $KEY_K || fail "the first copy's Ctrl+Alt+K did not start its program"
opened=$(sessions)

owner=$(dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
  org.freedesktop.DBus.GetConnectionUnixProcessID string:org.example.plivona 2>/dev/null | awk '/uint32/ {print $2}')
[ "$owner" = "$first" ] || fail "the name org.example.plivona is owned by '${owner:-nobody}', not by the first copy ($first)"

# The second copy, in a folder of its own with the same bindings, on XWayland.
for way in "" "-u XDG_RUNTIME_DIR"; do
  rm -rf second
  mkdir second
  cp Config.pv pv11.pvh second/
  cd second
  QT_QPA_PLATFORM=xcb env $way "$bin" >"$work/out.log" 2>&1 &
  pid=$!
  show_editor
  apply_failing
  echo "$report" | grep -qE '^\s*1\s*\|  Alt\+Ctrl\+K  \|  Глюк !!!$' || fail "(env $way) error.pvo does not refuse launch 1: $report"
  echo "$report" | grep -qx 'Итог->Кнопки не прописаны !!!' || fail "(env $way) error.pvo does not end as a failure: $report"
  [ "$(sessions)" = "$opened" ] || fail "(env $way) the second copy opened $(( $(sessions) - opened )) portal sessions"
  kill -0 "$pid" 2>/dev/null || fail "(env $way) the second copy ended"
  cd "$work"

  refocus
  n=$(lines_after_press marker $CTRL $ALT $KEY_K)
  [ "$n" = 1 ] || fail "(env $way) one press of Ctrl+Alt+K started its target $n times with two copies running"
  kill "$pid"; wait_exit "$pid" 10 || fail "(env $way) the second copy did not end"
  refocus
  n=$(lines_after_press marker $CTRL $ALT $KEY_K)
  [ "$n" = 1 ] || fail "(env $way) after the second copy ended, Ctrl+Alt+K started the first copy's target $n times"
done
kill "$first"; wait "$first"
echo "PASS"
