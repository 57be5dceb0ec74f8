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
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../system/lib.sh"

approve() {
  gsettings set org.gnome.settings-daemon.global-shortcuts applications "['org.example.plivona']"
  gsettings set org.gnome.settings-daemon.global-shortcuts.application:/org/gnome/settings-daemon/global-shortcuts/org.example.plivona/ \
    shortcuts "[('hotkey-CTRL+ALT+K', {'shortcuts': <['<Control><Alt>k']>, 'description': <'Запуск программ, индекс 1'>}),
      ('hotkey-CTRL+ALT+SHIFT+Return', {'shortcuts': <['<Shift><Control><Alt>Return']>, 'description': <'Информация'>})]"
}
shell_eval() {
  gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell \
    --method org.gnome.Shell.Eval "$1" 2>/dev/null | sed "s/^(true, '//; s/')\$//; s/^\"//; s/\"\$//"
}
windows() {
  shell_eval 'global.display.sort_windows_by_stacking(global.display.list_all_windows()).filter(w => !w.minimized).map(w => { const r = w.get_client_type() == 1 ? w.frame_rect_to_client_rect(w.get_frame_rect()) : w.get_frame_rect(); return [r.x, r.y, r.width, r.height, w.get_title().trim()].join(" "); }).join("|")' | tr '|' '\n'
}
click_in() {
  local x y
  read -r x y _ <<<"$1"
  python3 "$here/press_keys.py" "click:$((x + $2)),$((y + $3))"
}
editor() { windows | grep " Plivona V1\.1 "; }
show_editor() {
  for _ in $(seq 1 100); do
    [ "$(shell_eval 'global.display.list_all_windows().some(w => w.get_title().includes("Plivona V1.1")) && !global.display.list_all_windows().some(w => w.get_title() == "Form2")')" = true ] && break
    sleep 0.1
  done
  shell_eval 'global.display.list_all_windows().find(w => w.get_title().includes("Plivona V1.1")).activate(global.get_current_time())' >/dev/null
  for _ in $(seq 1 50); do windows | tail -n1 | grep -q " Plivona V1\.1 " && return 0; sleep 0.1; done
  fail "the editor did not come to the front: $(windows)"
}
box_shown() { python3 "$here/x_windows.py" | grep -qx "  Plivona"; }
# Waits for the program's box, and closes it with its "OK".
close_box() {
  for _ in $(seq 1 100); do box_shown && break; sleep 0.1; done
  box_shown || fail "no box showed ($1): $(windows)"
  local box width height
  box=$(windows | grep -x '[0-9 ]* Plivona')
  read -r _ _ width height _ <<<"$box"
  click_in "$box" $((width - 53)) $((height - 24))
  for _ in $(seq 1 50); do box_shown || return 0; sleep 0.1; done
  fail "the box ($1) did not close: $(windows)"
}
# Presses Ctrl+Alt+K until it starts its program, for up to about 10 s.
fires() {
  rm -f marker
  for _ in $(seq 1 20); do
    python3 "$here/press_keys.py" 29+56+37
    for _ in 1 2 3 4 5; do [ -s marker ] && return 0; sleep 0.1; done
  done
  return 1
}
owner_pid() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
    org.freedesktop.DBus.GetConnectionUnixProcessID string:"$1" 2>/dev/null | awk '/uint32/ {print $2}'
}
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
dbus-monitor --session "type='method_call',interface='org.freedesktop.portal.GlobalShortcuts',member='BindShortcuts'" \
  >"$work/bus.log" 2>&1 &
monitor=$!
trap 'kill ${pid:-} $monitor 2>/dev/null; rm -rf "$work"' EXIT
binds() { grep -c 'member=BindShortcuts$' "$work/bus.log"; }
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
fires || fail "Ctrl+Alt+K did not start its program before the portal restarted: $(cat out.log)"

# The service restarts: the program binds again on its own.
before=$(binds)
end_portal
wait_binds $((before + 1)) "after the portal service restarted"
fires || fail "after the portal service restarted, Ctrl+Alt+K stayed dead"
box_shown && fail "a box showed after a restart the program recovered from"

# The service restarts again; "Прописать кнопки" shows the success box for
# keys that work.
before=$(binds)
end_portal
wait_binds $((before + 1)) "after the second restart"
show_editor
before=$(binds)
click_in "$(editor)" 103 315
wait_binds $((before + 1)) "\"Прописать кнопки\""
close_box "\"Прописать кнопки\" after the restart"
grep -q '^Plivona: ' out.log && fail "\"Прописать кнопки\" after the restart failed: $(cat out.log)"
fires || fail "\"Прописать кнопки\" showed its box after the restart, and Ctrl+Alt+K stays dead"
[ -f error.pvo ] && fail "a recovered restart wrote error.pvo"

# The service restarts while the program is stopped, and the program is
# killed: its sessions stay at GNOME's backend, which no service closes.
kill -STOP "$pid"
end_portal
kill -KILL "$pid"
wait_exit "$pid" 10 || fail "the killed program did not end"
QT_QPA_PLATFORM=xcb start_program "$bin"
fires || fail "a program started after the portal restarted and its first copy was killed: Ctrl+Alt+K stays dead"
kill "$pid"; wait_exit "$pid" 10 || fail "the program did not end"
echo "PASS"
