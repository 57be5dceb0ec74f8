#!/usr/bin/env bash
# A second copy of the program on a GNOME 48 Wayland session (run by
# tests/wayland/gnome/session.sh), with real key presses (Mutter's
# remote-desktop keyboard): the first copy holds the hotkeys; the second
# opens no portal session of its own (its pass would take the application's
# approved shortcuts), a press starts the first copy's target once, and when
# the second copy ends the first copy's keys still work.  The session holds
# GNOME's approval of the shortcuts already.  The second copy comes twice:
# as the first came, and with XDG_RUNTIME_DIR unset, as some launchers start
# programs (the first copy's name on the session bus tells it that the first
# copy runs).
set -u
bin=$1 data=$2
. "$(cd "$(dirname "$0")" && pwd)/lib.sh"
. "$here/../second_copy.sh"

new_work_folder
watch_portal_calls

write_first_copy_files
approve

# The first copy, on Qt's Wayland plugin.
QT_QPA_PLATFORM=wayland start_program "$bin"
first=$pid
fires marker || fail "the first copy's Ctrl+Alt+K did not start its program: $(cat out.log)"
asked=$(portal_calls)

expect_first_copy_owns_name "$first"

# The second copy, in a folder of its own with the same bindings, on XWayland:
# once its editor is named, its start-up pass is over.
for way in "" "-u XDG_RUNTIME_DIR"; do
  new_second_copy_folder
  (cd second && QT_QPA_PLATFORM=xcb exec env $way "$bin" >"$work/second.log" 2>&1) &
  pid=$!
  for _ in $(seq 1 200); do
    python3 "$here/x_windows.py" | grep -q '^  Plivona V1\.1' && break
    sleep 0.1
  done
  python3 "$here/x_windows.py" | grep -q '^  Plivona V1\.1' || fail "(env $way) the second copy did not start: $(cat "$work/second.log")"
  kill -0 "$pid" 2>/dev/null || fail "(env $way) the second copy ended"
  [ "$(portal_calls)" = "$asked" ] || fail "(env $way) the second copy made $(( $(portal_calls) - asked )) portal calls"

  expect_one_start "(env $way) with two copies running" python3 "$here/press_keys.py" $ctrl_alt_k
  kill "$pid"; wait_exit "$pid" 10 || fail "(env $way) the second copy did not end"
  # Its window is gone before the next one is looked for.
  for _ in $(seq 1 50); do
    python3 "$here/x_windows.py" | grep -q '^  Plivona V1\.1' || break
    sleep 0.1
  done
  expect_one_start "(env $way) after the second copy ended" python3 "$here/press_keys.py" $ctrl_alt_k
done
kill "$first"; wait "$first"
echo "PASS"
