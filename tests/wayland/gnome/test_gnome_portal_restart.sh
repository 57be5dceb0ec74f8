#!/usr/bin/env bash
# The desktop portal service (xdg-desktop-portal) restarts on a GNOME
# Wayland session (48 or 51, run by tests/wayland/gnome/session.sh), with
# real key presses and clicks (Mutter's remote-desktop keyboard and
# pointer), the program on XWayland.  GNOME's backend
# (xdg-desktop-portal-gnome) keeps the sessions of the ended service, with
# the keys the shell gave them, and goes on telling those sessions of each
# press: a new session binds the same keys in vain.
# - The service restarts while the program runs: the program binds its set
#   again on its own, and Ctrl+Alt+K starts its program.
# - "Прописать кнопки" then shows the success box, and the key works.
# - The service restarts while the program is stopped, and the program is
#   killed: a new start binds, and the key works.
# The session holds GNOME's approval of the shortcuts already.
set -u
bin=$1 data=$2
. "$(cd "$(dirname "$0")" && pwd)/lib.sh"

# Presses Ctrl+Alt+K until it starts its program afresh, for up to about
# 10 s.
fires_again() { rm -f marker; fires marker; }
# Ends the portal service and waits until its name is free.
end_portal() {
  local p
  p=$(owner_pid org.freedesktop.portal.Desktop)
  [ -n "$p" ] || fail "nothing owns the portal's name"
  kill "$p"
  for _ in $(seq 1 50); do [ -z "$(owner_pid org.freedesktop.portal.Desktop)" ] && return 0; sleep 0.1; done
  fail "the portal service stayed"
}

new_work_folder
watch_bus "type='method_call',interface='org.freedesktop.portal.GlobalShortcuts',member='BindShortcuts'"
wait_binds() {
  for _ in $(seq 1 200); do [ "$(binds)" -ge "$1" ] && return 0; sleep 0.1; done
  fail "the program bound nothing more ($2): $(binds) binds"
}
cp "$data/pv11.pvh" .
printf '#!/bin/sh\necho started >>%s/marker\n' "$work" >target.sh
chmod +x target.sh
approve
write_config "1=Alt+Ctrl" "2=K" "11=$work/target.sh"

QT_QPA_PLATFORM=xcb start_program "$bin"
fires_again || fail "Ctrl+Alt+K did not start its program before the portal restarted: $(cat out.log)"

# The service restarts: the program binds again on its own.
before=$(binds)
end_portal
wait_binds $((before + 1)) "after the portal service restarted"
fires_again || fail "after the portal service restarted, Ctrl+Alt+K stayed dead"
box_shown && fail "a box showed after a restart the program recovered from"

# The service restarts again; "Прописать кнопки" shows the success box for
# keys that work.
before=$(binds)
end_portal
wait_binds $((before + 1)) "after the second restart"
raise_editor soft
before=$(binds)
apply_button
wait_binds $((before + 1)) "\"Прописать кнопки\""
close_box "\"Прописать кнопки\" after the restart"
grep -q '^Plivona: ' out.log && fail "\"Прописать кнопки\" after the restart failed: $(cat out.log)"
fires_again || fail "\"Прописать кнопки\" showed its box after the restart, and Ctrl+Alt+K stays dead"
[ -f error.pvo ] && fail "a recovered restart wrote error.pvo"

# The service restarts while the program is stopped, and the program is
# killed: its sessions stay at GNOME's backend, which no service closes.
kill -STOP "$pid"
end_portal
kill -KILL "$pid"
wait_exit "$pid" 10 || fail "the killed program did not end"
QT_QPA_PLATFORM=xcb start_program "$bin"
fires_again || fail "a program started after the portal restarted and its first copy was killed: Ctrl+Alt+K stays dead"
kill "$pid"; wait_exit "$pid" 10 || fail "the program did not end"
echo "PASS"
