#!/usr/bin/env bash
# One copy of the program per user holds hotkeys.  The first copy owns the
# name org.example.plivona on the session bus while it runs; a second copy,
# here started with XDG_RUNTIME_DIR unset (as some launchers start programs)
# and bindings of its own that nobody else holds, binds nothing: its press
# starts nothing, and a right click on its icon fails with the reason in
# the box.  A copy that finds no session bus at all still finds the first
# one (its lock file does not depend on XDG_RUNTIME_DIR).  A copy that the
# session manager restores (-session ID) beside the running one ends at
# once without a window.  When the first copy ends, its name is gone.
# Each check is made while the first copy has its hotkeys off, so that
# only the one-copy rule, not the X server, keeps the others from binding.
# The box is read as a screen reader reads it (AT-SPI), on a private bus.
set -u
bin=$1 data=$2
if [ -z "${PLIVONA_PRIVATE_BUS:-}" ]; then
  PLIVONA_PRIVATE_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
refusal="Кнопки держит уже запущенная Plivona."

# Makes folder $1 with bindings of its own: Ctrl+Alt+$2 starts a script that
# writes to $1/marker.
copy_folder() {
  mkdir -p "$work/$1"
  cp "$data/pv11.pvh" "$work/$1/"
  printf '#!/bin/sh\necho started >>%s/marker\n' "$work/$1" >"$work/$1/target.sh"
  chmod +x "$work/$1/target.sh"
  (cd "$work/$1" && write_config "1=Alt+Ctrl" "2=$2" "11=$work/$1/target.sh")
}

# Presses Ctrl+Alt+$1 and tells whether $2/marker appears within 2 s.
press_starts() {
  xdotool key --clearmodifiers "ctrl+alt+$1"
  for _ in $(seq 1 20); do
    [ -s "$work/$2/marker" ] && return 0
    sleep 0.1
  done
  return 1
}

# A right click on tray icon $1 registers the copy in folder $2 loudly (its
# hotkeys are off): the failure box, then the report window and error.pvo.
# Prints the box's texts.
right_click_fails() {
  local box texts report
  click_tray 3 "$1"
  box=$(wait_window '^  Plivona$' 10) || fail "($2) no box after the right click"
  shot_window "$box" second-copy-$2
  texts=$(/usr/bin/python3 "$here/atspi_texts.py" Plivona '^  Plivona$' 10 2>/dev/null || true)
  xdotool windowactivate --sync "$box" key --clearmodifiers Return 2>/dev/null
  wait_file "$work/$2/error.pvo" || fail "($2) the right click did not fail: no error.pvo (box: $texts)"
  report=$(wait_window '^PLIVONA V1\.1->ERROR->Message$' 10) || fail "($2) no report window"
  xdotool windowactivate --sync "$report" key --clearmodifiers Escape 2>/dev/null
  wait_no_window '^PLIVONA V1\.1->ERROR->Message$' 10 || fail "($2) the report window stayed"
  echo "$texts"
}

new_work_folder
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
runtime=$(mktemp -d)
chmod 700 "$runtime"
trap 'kill ${pid:-} ${pid2:-} ${pid3:-} ${pid4:-} 2>/dev/null; rm -rf "$work" "$runtime"' EXIT

# The first copy, started as the session starts it.
copy_folder first K
(cd "$work/first" && XDG_RUNTIME_DIR=$runtime exec "$bin" >"$work/first.log" 2>&1) &
pid=$!
wait_started 1
press_starts k first || fail "the first copy's Ctrl+Alt+K did not start its program"
owner=$(owner_pid org.example.plivona)
[ "$owner" = "$pid" ] || fail "the name org.example.plivona is owned by '${owner:-nobody}', not by the first copy ($pid)"
first_icon=$(new_tray_icon) || fail "the first copy has no tray icon"

# A right click on the first copy's icon switches its hotkeys off or on;
# $1 says which box must answer ("off" or "on").
switch_first() {
  local box
  # At a user's pace: the icon stands still for a moment first.
  sleep 0.5
  click_tray 3 "$first_icon"
  box=$(wait_window '^  Plivona$' 10) || fail "no box after the right click on the first copy's icon"
  xdotool windowactivate --sync "$box" key --clearmodifiers Return 2>/dev/null
  wait_no_window '^  Plivona$' 10 || fail "the first copy's box did not close"
  [ -f "$work/first/error.pvo" ] && fail "switching the first copy's hotkeys $1 failed"
  true
}

# With the first copy's hotkeys off, a second copy without XDG_RUNTIME_DIR,
# with Ctrl+Alt+J of its own, still binds nothing.
switch_first off
copy_folder second J
(cd "$work/second" && exec env -u XDG_RUNTIME_DIR "$bin" >"$work/second.log" 2>&1) &
pid2=$!
wait_started 2
icon=$(new_tray_icon "$first_icon") || fail "the second copy has no tray icon"
press_starts j second && fail "the second copy bound its Ctrl+Alt+J beside the first copy"
texts=$(right_click_fails "$icon" second)
grep -qFx "$refusal" <<<"$texts" || fail "the second copy's box does not say why: $texts"
kill -0 "$pid2" 2>/dev/null || fail "the second copy ended"
# The first copy's hotkeys come back on beside it.
switch_first on
press_starts k first || fail "the first copy's Ctrl+Alt+K did not come back beside the second copy"
kill "$pid2"; wait_exit "$pid2" 10 || fail "the second copy did not end"
rm -f "$work/first/marker"
press_starts k first || fail "the first copy's keys died with the second copy"

# A copy with no session bus and no XDG_RUNTIME_DIR, the same way.
switch_first off
copy_folder nobus L
(cd "$work/nobus" && exec env -u XDG_RUNTIME_DIR -u DBUS_SESSION_BUS_ADDRESS \
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=0 "$bin" >"$work/nobus.log" 2>&1) &
pid3=$!
wait_started 2
icon=$(new_tray_icon "$first_icon") || fail "the copy without a bus has no tray icon"
press_starts l nobus && fail "the copy without a session bus bound its Ctrl+Alt+L beside the first copy"
right_click_fails "$icon" nobus >/dev/null
switch_first on
rm -f "$work/first/marker"
press_starts k first || fail "the first copy's Ctrl+Alt+K did not come back beside the copy without a bus"
kill "$pid3"; wait_exit "$pid3" 10 || fail "the copy without a bus did not end"

# A copy the session manager restores, in the home folder's stead.
copy_folder restored M
(cd "$work/restored" && exec env -u XDG_RUNTIME_DIR "$bin" -session 10d1c0ffee0000 \
  >"$work/restored.log" 2>&1) &
pid4=$!
# Its windows would show at once (the splash) and be named within a second.
windows=0
for _ in $(seq 1 100); do
  kill -0 "$pid4" 2>/dev/null || break
  n=$(xdotool search --onlyvisible --name '^(Form2|  Plivona.*)$' 2>/dev/null | wc -l)
  [ "$n" -gt "$windows" ] && windows=$n
  sleep 0.1
done
kill -0 "$pid4" 2>/dev/null && fail "the restored copy still runs beside the first one"
wait "$pid4"; rc=$?
[ "$rc" = 0 ] || fail "the restored copy ended with status $rc: $(cat "$work/restored.log")"
# The first copy's windows are all in the tray.
[ "$windows" = 0 ] || fail "the restored copy showed a window before it ended"

kill "$pid"; wait_exit "$pid" 10 || fail "the first copy did not end"
for _ in $(seq 1 50); do [ -z "$(owner_pid org.example.plivona)" ] && break; sleep 0.1; done
[ -z "$(owner_pid org.example.plivona)" ] || fail "the name org.example.plivona outlived the first copy"
echo "PASS"
