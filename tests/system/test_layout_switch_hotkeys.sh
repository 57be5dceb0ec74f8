#!/usr/bin/env bash
# The Russian layout switches, Alt+Shift and Ctrl+Shift: XKB makes the second
# of the two modifier keys switch the layout instead of setting its modifier.
# Pressed as a user presses them, in either order, the information hotkey
# Ctrl+Alt+Shift+Enter, a "Shift+Alt" binding and a "Shift+Ctr" binding all
# fire; Ctrl+Alt+Shift+K does not fire the "Alt+Ctrl" binding on K, which
# then fires for Ctrl+Alt+K; and the pair alone still switches the layout.
set -u
bin=$1 data=$2
. "$(dirname "$0")/lib.sh"
keys=$(cd "$(dirname "$0")" && pwd)/xkb_keys.py
new_test_folder
for name in shift-alt ctrl-alt shift-ctrl sentinel; do
  printf '#!/bin/sh\necho %s >> "%s/marker"\n' "$name" "$work" >"$work/$name.sh"
  chmod +x "$work/$name.sh"
done
# LaunchSection 1 Ctrl+L (the sentinel), 2 Shift+Alt+K, 3 Ctrl+Alt+K, 4 Shift+Ctrl+K.
write_config "1=Ctrl" "2=L" "11=$work/sentinel.sh" "3=Shift+Alt" "4=K" "12=$work/shift-alt.sh" \
  "5=Alt+Ctrl" "6=K" "13=$work/ctrl-alt.sh" "7=Shift+Ctr" "8=K" "14=$work/shift-ctrl.sh"

# Keys straight through XTest, and the layout group in effect (xkb_keys.py).
group() { /usr/bin/python3 "$keys" group; }
chord() { /usr/bin/python3 "$keys" chord "$@" || fail "cannot press $*"; }

count() { grep -cx "$1" "$work/marker" 2>/dev/null; }
# Waits until the marker holds $2 lines of $1.
wait_count() {
  for _ in $(seq 1 50); do
    [ "$(count "$1")" -ge "$2" ] && return 0
    sleep 0.1
  done
  return 1
}
# Presses the sentinel and waits for it: the presses before it are through.
sentinel() {
  local before
  before=$(count sentinel)
  chord Control_L l
  wait_count sentinel $((before + 1)) || fail "the sentinel Ctrl+L did not fire"
  sleep 0.5 # a launch started before the sentinel's has written by now
}

for option in grp:alt_shift_toggle grp:ctrl_shift_toggle; do
  echo "--- $option"
  setxkbmap -layout us,ru -option "" -option "$option" || fail "setxkbmap cannot load $option"
  rm -f "$work/marker"
  start_program "$bin"
  wait_started 1
  wait_no_window '^Form2$' 10 || fail "the splash stayed"

  for order in "Control_L Alt_L Shift_L" "Control_L Shift_L Alt_L" "Shift_L Alt_L Control_L"; do
    # shellcheck disable=SC2086
    chord $order Return
    info=$(wait_window '^Plivona \(информация\)$' 10) \
      || fail "$option: Ctrl+Alt+Shift+Enter pressed as $order did not show the information box"
    shot_window "$info" "layout-switch-info-${option#grp:}"
    xdotool windowactivate --sync "$info" key --clearmodifiers Return
    wait_no_window '^Plivona \(информация\)$' 10 || fail "the information box did not close"
  done

  chord Alt_L Shift_L k
  chord Shift_L Alt_L k
  chord Control_L Shift_L k
  chord Shift_L Control_L k
  wait_count shift-alt 2 || fail "$option: Shift+Alt+K fired $(count shift-alt) of 2 times"
  wait_count shift-ctrl 2 || fail "$option: Shift+Ctrl+K fired $(count shift-ctrl) of 2 times"

  chord Control_L Alt_L Shift_L k
  chord Control_L Shift_L Alt_L k
  sentinel
  [ "$(count ctrl-alt)" -eq 0 ] || fail "$option: Ctrl+Alt+Shift+K fired the Ctrl+Alt+K binding"
  [ "$(count shift-alt)" -eq 2 ] && [ "$(count shift-ctrl)" -eq 2 ] \
    || fail "$option: Ctrl+Alt+Shift+K fired a binding of two modifiers: $(tr '\n' ' ' <"$work/marker")"
  chord Control_L Alt_L k
  wait_count ctrl-alt 1 || fail "$option: Ctrl+Alt+K did not fire"

  # The switch's own pair alone still switches the layout.
  before=$(group)
  case $option in
    grp:alt_shift_toggle) chord Alt_L Shift_L ;;
    grp:ctrl_shift_toggle) chord Control_L Shift_L ;;
  esac
  for _ in $(seq 1 30); do [ "$(group)" != "$before" ] && break; sleep 0.1; done
  [ "$(group)" != "$before" ] || fail "$option: the pair alone no longer switches the layout"

  kill "$pid"
  wait_exit "$pid" 10 || fail "the program did not end"
  wait "$pid" 2>/dev/null
  pid=
done
echo "PASS"
