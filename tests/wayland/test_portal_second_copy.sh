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
. "$(dirname "$0")/second_copy.sh"

new_work_folder
watch_portal_calls

write_first_copy_files
start_focus_window

# The first copy, on Qt's Wayland plugin.
QT_QPA_PLATFORM=wayland start_program "$bin"
first=$pid
wait_shortcut hotkey-CTRL+ALT+K || fail "the first copy's shortcut never reached the desktop"
sleep 3
refocus
fires marker $CTRL $ALT $KEY_K || fail "the first copy's Ctrl+Alt+K did not start its program"
asked=$(portal_calls)

expect_first_copy_owns_name "$first"

# The second copy, in a folder of its own with the same bindings, on XWayland.
for way in "" "-u XDG_RUNTIME_DIR"; do
  new_second_copy_folder
  cd second
  QT_QPA_PLATFORM=xcb env $way "$bin" >"$work/out.log" 2>&1 &
  pid=$!
  show_editor
  apply_failing
  echo "$report" | grep -qE '^\s*1\s*\|  Alt\+Ctrl\+K  \|  Глюк !!!$' || fail "(env $way) error.pvo does not refuse launch 1: $report"
  echo "$report" | grep -qx 'Итог->Кнопки не прописаны !!!' || fail "(env $way) error.pvo does not end as a failure: $report"
  [ "$(portal_calls)" = "$asked" ] || fail "(env $way) the second copy made $(( $(portal_calls) - asked )) portal calls"
  kill -0 "$pid" 2>/dev/null || fail "(env $way) the second copy ended"
  cd "$work"

  refocus
  expect_one_start "(env $way) with two copies running" press $CTRL $ALT $KEY_K
  kill "$pid"; wait_exit "$pid" 10 || fail "(env $way) the second copy did not end"
  refocus
  expect_one_start "(env $way) after the second copy ended" press $CTRL $ALT $KEY_K
done
kill "$first"; wait "$first"
echo "PASS"
