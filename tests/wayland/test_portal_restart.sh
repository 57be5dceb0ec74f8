#!/usr/bin/env bash
# The desktop portal restarts while the program's hotkeys are bound, on a KDE
# Plasma Wayland session (run by tests/wayland/session.sh): its sessions and
# their shortcuts go with it, and nothing but the bus says so.
# - The portal service (xdg-desktop-portal) ends and is started again on the
#   next call: the program binds its set again on its own, and the key works.
# - KDE's backend (xdg-desktop-portal-kde) ends: the same.
# - The portal service ends and does not come back: the program tells the
#   user as a failed "Прописать кнопки" does (the box, error.pvo with the
#   binding marked), and nothing stays bound: with the portal back, the key
#   does not fire until "Прописать кнопки" binds it again.
set -u
bin=$1 data=$2 tools=$3
. "$(dirname "$0")/lib.sh"

# Ends the process that owns bus name $1 and waits until the name is free.
end_owner() {
  local p
  p=$(owner_pid "$1")
  [ -n "$p" ] || fail "nothing owns $1"
  kill "$p"
  for _ in $(seq 1 50); do [ -z "$(owner_pid "$1")" ] && return 0; sleep 0.1; done
  fail "$1 stayed"
}
# Presses Ctrl+Alt+K until the marker has a line, for up to 20 s.
fires_again() {
  rm -f marker
  for _ in 1 2 3 4; do fires marker $CTRL $ALT $KEY_K && return 0; done
  return 1
}

new_test_folder
write_marker_script target.sh
start_focus_window
write_config "1=Alt+Ctrl" "2=K" "11=$work/target.sh"
QT_QPA_PLATFORM=xcb start_program "$bin"
wait_shortcut hotkey-CTRL+ALT+K || fail "the program's shortcuts never reached the desktop"
wait_editor_on_taskbar
refocus
fires marker $CTRL $ALT $KEY_K || fail "Ctrl+Alt+K did not start its program before the portal restarted"

end_owner org.freedesktop.portal.Desktop
fires_again || fail "after the portal service restarted, Ctrl+Alt+K stayed dead"
end_owner org.freedesktop.impl.portal.desktop.kde
fires_again || fail "after KDE's portal backend restarted, Ctrl+Alt+K stayed dead"
[ -f error.pvo ] && fail "a restart the program recovered from wrote error.pvo"

# The portal service cannot start again: a service file of the session's
# own, which the bus prefers to the system's, starts nothing.
services=$XDG_RUNTIME_DIR/dbus-1/services
mkdir -p "$services"
printf '[D-BUS Service]\nName=org.freedesktop.portal.Desktop\nExec=/bin/false\n' \
  >"$services/org.freedesktop.portal.Desktop.service"
dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.ReloadConfig >/dev/null
end_owner org.freedesktop.portal.Desktop
box=$(wait_window '^  Plivona$' 60) || fail "the program showed nothing when the portal did not come back"
click_at "$box" 20 20
press $RETURN
wait_no_window '^  Plivona$' 10 || fail "the box did not close"
report_window=$(wait_window '^PLIVONA V1\.1->ERROR->Message$' 10) || fail "no report window after the lost hotkeys"
[ -f error.pvo ] || fail "the lost hotkeys wrote no error.pvo"
report=$(iconv -f CP1251 -t UTF-8 error.pvo | tr -d '\r')
echo "$report" | grep -qE '^\s*1\s*\|  Alt\+Ctrl\+K  \|  Глюк !!!$' || fail "error.pvo does not mark launch 1: $report"
echo "$report" | grep -qx 'Итог->Кнопки не прописаны !!!' || fail "error.pvo does not end as a failure: $report"
click_at "$report_window" 20 20
press 1 # Escape
wait_no_window '^PLIVONA V1\.1->ERROR->Message$' 10 || fail "the report window did not close"

# With the portal back, the program holds nothing: the key does nothing.
rm -f "$services/org.freedesktop.portal.Desktop.service"
dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.ReloadConfig >/dev/null
dbus-send --session --print-reply --dest=org.freedesktop.portal.Desktop /org/freedesktop/portal/desktop \
  org.freedesktop.DBus.Properties.Get string:org.freedesktop.portal.GlobalShortcuts string:version \
  >/dev/null 2>&1 || fail "the portal did not start again"
refocus
rm -f marker
fires marker $CTRL $ALT $KEY_K && fail "Ctrl+Alt+K fired after the program reported its hotkeys lost"
kill -0 "$pid" 2>/dev/null || fail "the program ended"

# "Прописать кнопки" binds the set with the new portal service.
form1=$(xdotool search --name '^  Plivona V1\.1' | head -n1)
xdotool windowactivate "$form1" 2>/dev/null
wait_state "$form1" Normal || fail "the editor did not come back from the taskbar"
rm -f error.pvo
click_and_close_box 100 315
[ -f error.pvo ] && fail "\"Прописать кнопки\" failed with the portal back: $(iconv -f CP1251 -t UTF-8 error.pvo)"
refocus
fires_again || fail "Ctrl+Alt+K, bound again by \"Прописать кнопки\", did not start its program"
kill "$pid"; wait_exit "$pid" 10 || fail "the program did not end"
echo "PASS"
