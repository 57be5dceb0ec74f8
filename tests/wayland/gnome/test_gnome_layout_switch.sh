#!/usr/bin/env bash
# A keyboard layout switch on two modifiers, set as a GNOME user sets it
# (org.gnome.desktop.input-sources: two sources, us and ru, and xkb-options
# ['grp:alt_shift_toggle'] or ['grp:ctrl_shift_toggle']), on a GNOME Wayland
# session (48 or 51, run by tests/wayland/gnome/session.sh), with real key
# presses (Mutter's remote-desktop keyboard), the program on XWayland:
# - Mutter applies the switch: a press of the pair, in either order, moves
#   the shell's current input source, and a letter typed in a focused window
#   comes out Cyrillic, then Latin again;
# - a combination holding both keys of the pair never comes through GNOME's
#   portal, whatever the order of the keys, though the portal answers it as
#   bound: the program refuses every such combination before GNOME is asked,
#   the information hotkey Ctrl+Alt+Shift+Enter among them, so the pass
#   fails, none is reported as a success and GNOME gets no bind; the box has
#   one line naming the switch and saying that only another switch helps,
#   and the report marks the binding with the pair and the information
#   hotkey, not the binding without it, which starts nothing either.
# Without a switch the same combinations bind and fire, in both orders (the
# test's presses reach the program).  The session holds GNOME's approval of
# the shortcuts already; the screenshots show the boxes and the reports.
set -u
bin=$1 data=$2
. "$(cd "$(dirname "$0")" && pwd)/lib.sh"

new_gnome_test gnome-layout-switch
watch_bus "type='method_call',interface='org.freedesktop.portal.GlobalShortcuts',member='BindShortcuts'"
sources=org.gnome.desktop.input-sources

# Evdev key codes.
ctrl=29 alt=56 key_a=30 key_j=36 key_k=37 enter=28
# Launch 1 on Shift+Alt+K marks k, launch 2 on Shift+Ctrl+J marks j.
for launch in k j; do
  printf '#!/bin/sh\necho %s >>%s/marker\n' $launch "$work" >$launch.sh
  chmod +x $launch.sh
done
write_config "1=Shift+Alt" "2=K" "11=$work/k.sh" "3=Shift+Ctr" "4=J" "12=$work/j.sh"
approve_shortcuts ALT+SHIFT+K "<Shift><Alt>k" "Запуск программ, индекс 1" \
  CTRL+SHIFT+J "<Shift><Control>j" "Запуск программ, индекс 2"
gsettings set $sources sources "[('xkb', 'us'), ('xkb', 'ru')]"

# The shell's current input source (0 us, 1 ru).
source_index() { shell_eval 'Main.panel.statusArea.keyboard._inputSourceManager.currentSource.index'; }
# The information hotkey's box, on XWayland.
info_boxes() { python3 "$here/x_windows.py" | grep -c '^Plivona (информация)$'; }
close_info_boxes() {
  shell_eval 'global.display.list_all_windows().filter(w => w.get_title() == "Plivona (информация)").forEach(w => w.delete(global.get_current_time()))' >/dev/null
  for _ in $(seq 1 50); do [ "$(info_boxes)" = 0 ] && return 0; sleep 0.1; done
  fail "the information box did not close"
}
# Whether combination $1 (evdev codes joined by '+', pressed in that order)
# fires within $2 presses: launch $3 marks the marker, or the information
# box shows where $3 is "info".
fires_combination() {
  local boxes
  rm -f marker
  boxes=$(info_boxes)
  for _ in $(seq 1 "$2"); do
    python3 "$here/press_keys.py" "$1"
    for _ in $(seq 1 10); do
      if [ "$3" = info ]; then [ "$(info_boxes)" -gt "$boxes" ] && return 0
      else grep -qx "$3" marker 2>/dev/null && return 0; fi
      sleep 0.1
    done
  done
  return 1
}

# Without a switch: each combination fires in both orders.
QT_QPA_PLATFORM=xcb start_program "$bin"
fires_combination $alt+42+$key_k 20 k || fail "without a switch, Alt+Shift+K did not start its program: $(cat out.log)"
fires_combination 42+$alt+$key_k 3 k || fail "without a switch, Shift+Alt+K did not start its program"
fires_combination $ctrl+42+$key_j 3 j || fail "without a switch, Ctrl+Shift+J did not start its program"
fires_combination 42+$ctrl+$key_j 3 j || fail "without a switch, Shift+Ctrl+J did not start its program"
fires_combination $ctrl+$alt+42+$enter 3 info || fail "without a switch, Ctrl+Alt+Shift+Enter showed no box"
close_info_boxes
fires_combination 42+$ctrl+$alt+$enter 3 info || fail "without a switch, Shift+Ctrl+Alt+Enter showed no box"
close_info_boxes
kill "$pid"; wait_exit "$pid" 10 || fail "the program did not end"

# The window that shows what the layout makes of a key, in front with the
# keyboard.
typed_window() {
  shell_eval 'global.display.list_all_windows().some(w => w.get_title() == "typed keys")' | grep -q true || {
    python3 "$here/typed_keys.py" "$work/typed.log" >"$work/typed.out" 2>&1 &
    typed=$!
    trap 'kill ${pid:-} $monitor ${typed:-} 2>/dev/null; rm -rf "$work"' EXIT
  }
  for i in $(seq 0 49); do
    [ $((i % 10)) = 0 ] && shell_eval 'global.display.list_all_windows().find(w => w.get_title() == "typed keys")?.activate(global.get_current_time())' >/dev/null
    [ "$(focus_title)" = "typed keys" ] && return 0
    sleep 0.1
  done
  fail "the typed-keys window did not take the keyboard: $(windows) $(cat "$work/typed.out")"
}
# The character the A key types now.  A new remote-desktop keyboard's first
# key does not reach the window: a Shift goes first.
typed_a() {
  : >"$work/typed.log"
  python3 "$here/press_keys.py" 42 $key_a
  for _ in $(seq 1 30); do grep -q '^[^S]' "$work/typed.log" && break; sleep 0.1; done
  grep -v '^Shift' "$work/typed.log" | head -n1 | cut -d' ' -f2
}
# The first source (us) made current, as from the shell's menu.
first_source() {
  shell_eval 'Main.panel.statusArea.keyboard._inputSourceManager.inputSources[0].activate()' >/dev/null
  for _ in $(seq 1 30); do [ "$(source_index)" = 0 ] && return 0; sleep 0.1; done
  fail "the first input source did not become current: $(source_index)"
}
# Presses the pair $1 until the current source is $2 (the shell takes a new
# switch a moment after the setting changes), at most five times.
switches_to() {
  for _ in 1 2 3 4 5; do
    python3 "$here/press_keys.py" "$1"
    for _ in $(seq 1 20); do [ "$(source_index)" = "$2" ] && return 0; sleep 0.1; done
  done
  return 1
}

# $1: the switch's option; $2 its name; $3 and $4 its keys; $5 the slot with
# both, $6 its keys and launch; $7 the slot without them, $8 its keys and
# launch.
switch_case() {
  local option=$1 name=$2 first=$3 second=$4 held_slot=$5 held_keys=$6 held_launch=$7 free_keys=$8 free_launch=$9
  gsettings set $sources xkb-options "['$option']"
  # Mutter applies it: the pair switches the layout, in either order.
  first_source
  typed_window
  [ "$(typed_a)" = a ] || fail "($name) A did not type a Latin a before the switch: $(cat "$work/typed.log")"
  switches_to "$first+$second" 1 || fail "($name) $name did not switch the input source: $(source_index)"
  typed_window
  [ "$(typed_a)" = ф ] || fail "($name) A did not type a Cyrillic ф after $name: $(cat "$work/typed.log")"
  switches_to "$second+$first" 0 || fail "($name) $name, pressed the other way round, did not switch back: $(source_index)"
  typed_window
  [ "$(typed_a)" = a ] || fail "($name) A did not type a Latin a after switching back: $(cat "$work/typed.log")"
  kill "$typed"; wait "$typed" 2>/dev/null
  for _ in $(seq 1 50); do
    shell_eval 'global.display.list_all_windows().some(w => w.get_title() == "typed keys")' | grep -q true || break
    sleep 0.1
  done

  # The pass fails before GNOME is asked, and says why.
  local asked from
  asked=$(binds)
  rm -f marker
  QT_QPA_PLATFORM=xcb start_program "$bin"
  raise_editor soft
  from=$(($(wc -l <out.log) + 1))
  apply_button
  wait_box_shown 10 || fail "($name) no box showed: $(windows)"
  sleep 0.3
  screenshot "$option-box"
  for _ in $(seq 1 50); do tail -n +"$from" out.log | grep -q "Раскладку переключают" && break; sleep 0.1; done
  local text
  text=$(tail -n +"$from" out.log)
  # The box's text, for the record of the run.
  echo "$text" | grep -v '^$' >&2
  echo "$text" | grep -qF "Раскладку переключают $name: GNOME не передаёт сочетания с обеими этими клавишами" ||
    fail "($name) the box does not name the switch: $text"
  echo "$text" | grep "Раскладку переключают" | grep -qF "Ctrl+Alt+Shift+Enter, её сменить нельзя" ||
    fail "($name) the box does not say that the information hotkey cannot change: $text"
  [ "$(echo "$text" | grep -c 'Раскладку переключают')" = 1 ] || fail "($name) the box does not have one line for the switch: $text"
  echo "$text" | grep -qF "Ошибка в установке кнопок!" || fail "($name) the box does not say the pass failed: $text"
  echo "$text" | grep -qiE "успешн|прописаны!" && fail "($name) the pass told a success: $text"
  box_ok "$name"
  check_report "$option-report" "$held_slot" "and info"
  [ "$(binds)" = "$asked" ] || fail "($name) the program asked GNOME's portal to bind a pass the switch cuts short"
  [ "$(dialogs)" = 0 ] || fail "($name) GNOME showed a dialog for a pass the switch cuts short: $(windows)"
  # Three presses of the combination with the pair switch the layout three
  # times while the program runs: the switch is there all along.
  first_source
  fires_combination "$held_keys" 3 "$held_launch" && fail "($name) $held_slot fired although its pass failed"
  [ "$(source_index)" = 1 ] || fail "($name) three presses of $held_slot did not leave the second source current: $(source_index)"
  fires_combination "$free_keys" 3 "$free_launch" && fail "($name) the binding without the pair fired although its pass failed"
  kill "$pid"; wait_exit "$pid" 10 || fail "($name) the program did not end"
}

switch_case grp:alt_shift_toggle Alt+Shift $alt 42 Shift+Alt+K $alt+42+$key_k k $ctrl+42+$key_j j
switch_case grp:ctrl_shift_toggle Ctrl+Shift $ctrl 42 Shift+Ctr+J $ctrl+42+$key_j j $alt+42+$key_k k
echo "PASS"
