#!/usr/bin/env bash
# plivona --press ID hands a press of binding ID to the copy that runs, over
# the session bus, and that copy acts as on a real press: the launch
# binding's program starts, the information hotkey shows its box.  It is
# refused, with status 1 and one line on stderr, while that box is open,
# while the hotkeys are off, for a binding without a combination, when no
# copy runs, and when the running copy does not answer; an ID that names no
# binding gets status 2.  It never starts a copy of its own.  On a private
# session bus.
set -u
bin=$1 data=$2
if [ -z "${PLIVONA_PRIVATE_BUS:-}" ]; then
  PLIVONA_PRIVATE_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi
. "$(dirname "$0")/lib.sh"

# Runs plivona --press $2 and checks that it ends with status $1 and, unless
# that is 0, one line on stderr that $3 (a fixed text) is part of.
expect_press() {
  local want=$1 id=$2 text=${3:-} rc
  "$bin" --press "$id" >"$work/press.out" 2>"$work/press.err"
  rc=$?
  [ "$rc" = "$want" ] || fail "--press $id ended with status $rc, not $want: $(cat "$work/press.err")"
  [ -s "$work/press.out" ] && fail "--press $id wrote to stdout: $(cat "$work/press.out")"
  if [ "$want" = 0 ]; then
    [ -s "$work/press.err" ] && fail "--press $id wrote to stderr: $(cat "$work/press.err")"
  else
    [ "$(wc -l <"$work/press.err")" = 1 ] || fail "--press $id wrote not one line: $(cat "$work/press.err")"
    grep -qF -- "$text" "$work/press.err" || fail "--press $id said: $(cat "$work/press.err")"
  fi
  return 0
}
# No copy of the program started: $1 processes of it run in the test's
# folder (other programs of the machine may run their own elsewhere).
expect_no_new_copy() {
  local n=0 p
  for p in $(pgrep -x plivona 2>/dev/null); do
    [ "$(readlink "/proc/$p/cwd" 2>/dev/null)" = "$work" ] && n=$((n + 1))
  done
  [ "$n" = "$1" ] || fail "$1 copies of the program should run, $n do"
}
lines() { cat "$work/marker" 2>/dev/null | wc -l; }

new_work_folder
cp "$data/pv11.pvh" .
printf '#!/bin/sh\necho started >>%s/marker\n' "$work" >target.sh
chmod +x target.sh
# Launch 1 (HotkeyId 15) on Ctrl+Alt+K; launch 2 (31) has no combination.
write_config "1=Alt+Ctrl" "2=K" "11=$work/target.sh"

# No copy runs.
expect_press 1 15 "Plivona не запущена."
expect_no_new_copy 0
expect_press 2 16 "нет привязки с номером"
expect_press 2 "" "нет привязки с номером"

start_program "$bin"
wait_started 1
wait_no_window '^Form2$' 10 || fail "the splash stayed"

# A press of launch 1 starts its program, as Ctrl+Alt+K does.
expect_press 0 15
wait_file "$work/marker" || fail "--press 15 was taken, and the bound program did not start"
expect_no_new_copy 1
expect_press 1 31 "у этой привязки нет кнопки"
expect_press 1 367 "у этой привязки нет кнопки"

# The information hotkey (319) shows its box; while it is open, presses are
# the box's, as real ones are.
expect_press 0 319
box=$(wait_window '^Plivona \(информация\)$' 10) || fail "--press 319 showed no information box"
shot_window "$box" press-info-box
before=$(lines)
expect_press 1 15 "открыто окно сообщения"
xdotool windowactivate --sync "$box" key --clearmodifiers Return 2>/dev/null
wait_no_window '^Plivona \(информация\)$' 10 || fail "the information box did not close"
[ "$(lines)" = "$before" ] || fail "a press taken while the box was open started the program"

# Hotkeys off from the tray: refused; on again: taken.
sleep 0.5
click_tray 3
box=$(wait_window '^  Plivona$' 10) || fail "no box after the right click"
xdotool windowactivate --sync "$box" key --clearmodifiers Return 2>/dev/null
wait_no_window '^  Plivona$' 10 || fail "the box did not close"
expect_press 1 15 "кнопки Plivona отключены"
sleep 0.5
click_tray 3
box=$(wait_window '^  Plivona$' 10) || fail "no box after the second right click"
xdotool windowactivate --sync "$box" key --clearmodifiers Return 2>/dev/null
wait_no_window '^  Plivona$' 10 || fail "the second box did not close"
before=$(lines)
expect_press 0 15
for _ in $(seq 1 50); do [ "$(lines)" -gt "$before" ] && break; sleep 0.1; done
[ "$(lines)" -gt "$before" ] || fail "with the hotkeys on again, --press 15 started nothing"
kill "$pid"; wait_exit "$pid" 10 || fail "the program did not end"
pid=

# A copy that owns the name and never answers: --press gives up by itself
# (it answers after 5 s, long after a --press has ended).
/usr/bin/python3 - >"$work/silent.log" 2>&1 <<'PY' &
import time
import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
bus = dbus.SessionBus()

class Silent(dbus.service.Object):
    @dbus.service.method("org.example.plivona.Copy", in_signature="i", out_signature="u")
    def Press(self, id):
        time.sleep(5)
        return 0

name = dbus.service.BusName("org.example.plivona", bus)
Silent(bus, "/org/example/plivona")
print("ready", flush=True)
GLib.MainLoop().run()
PY
pid2=$!
for _ in $(seq 1 50); do grep -q ready "$work/silent.log" && break; sleep 0.1; done
grep -q ready "$work/silent.log" || fail "the silent copy did not start: $(cat "$work/silent.log")"
expect_press 1 15 "не ответила"
echo "PASS"
