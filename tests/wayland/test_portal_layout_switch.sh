#!/usr/bin/env bash
# A keyboard layout switch on two modifiers in KDE's keyboard settings
# (kxkbrc [Layout] Options=grp:alt_shift_toggle or grp:ctrl_shift_toggle,
# ResetOldOptions=true, set before KWin starts: tests/wayland/session.sh
# takes it from PLIVONA_XKB_OPTIONS), the program on XWayland, real key
# presses (KWin's fake input).  KWin switches the layout on the pair, and a
# combination holding both of its keys never comes through the portal
# (KDE Plasma 6.7), though the portal would answer it as bound:
# - the program refuses every such combination before the portal is asked,
#   the information hotkey Ctrl+Alt+Shift+Enter among them, so every pass
#   fails, none is reported as a success, and KDE is asked nothing;
# - "Прописать кнопки" shows the failure box with one line naming the
#   switch and saying that only another switch helps (the information
#   hotkey cannot be changed), and error.pvo marks the binding with the pair
#   and the information hotkey, not the binding without it;
# - the binding without the pair, in the failed pass, starts nothing.
# Without a switch in kxkbrc the same combinations bind and fire.
set -u
bin=$1 data=$2 tools=$3
. "$(dirname "$0")/lib.sh"

new_test_folder
write_marker_script target.sh
start_focus_window
dbus-monitor --session "type='method_call',interface='org.freedesktop.portal.GlobalShortcuts',member='BindShortcuts'" \
  >"$work/portal.log" 2>&1 &
monitor=$!
trap 'kill ${pid:-} $monitor 2>/dev/null' EXIT
binds() { grep -c 'member=BindShortcuts$' "$work/portal.log"; }

options=$(sed -n 's/^Options=//p' /root/.config/kxkbrc)
case $options in
  grp:alt_shift_toggle) name=Alt+Shift held_field=Shift+Alt held_key=K held_slot=Shift+Alt+K
    held_keys="$SHIFT $ALT $KEY_K" free_field=Shift+Ctr free_key=J free_keys="$SHIFT $CTRL $KEY_J" ;;
  grp:ctrl_shift_toggle) name=Ctrl+Shift held_field=Shift+Ctr held_key=J held_slot=Shift+Ctr+J
    held_keys="$SHIFT $CTRL $KEY_J" free_field=Shift+Alt free_key=K free_keys="$SHIFT $ALT $KEY_K" ;;
  "")
    # No switch: Shift+Alt+K and Shift+Ctrl+J both bind and fire.
    write_config "1=Shift+Alt" "2=K" "11=$work/target.sh" "3=Shift+Ctr" "4=J" "12=$work/target.sh"
    QT_QPA_PLATFORM=xcb start_program "$bin"
    wait_shortcut hotkey-SHIFT+ALT+K || wait_shortcut hotkey-ALT+SHIFT+K ||
      fail "without a layout switch, the program's shortcuts never reached the desktop: $(tail -n 5 out.log)"
    wait_editor_on_taskbar
    refocus
    fires marker $SHIFT $ALT $KEY_K || fail "without a layout switch, Shift+Alt+K did not start its program"
    rm -f marker
    fires marker $SHIFT $CTRL $KEY_J || fail "without a layout switch, Shift+Ctrl+J did not start its program"
    kill "$pid"; wait_exit "$pid" 10 || fail "the program did not end"
    echo "PASS"
    exit 0 ;;
  *) fail "a layout switch this test does not know: $options" ;;
esac

# Launch 1: the combination with the pair; launch 2: Ctrl+Alt+K, without it.
write_config "1=$held_field" "2=$held_key" "11=$work/target.sh" "3=Alt+Ctrl" "4=K" "12=$work/target.sh"
QT_QPA_PLATFORM=xcb start_program "$bin"
wait_editor_on_taskbar
show_editor
from=$(($(wc -l <out.log) + 1))
click_at "$form1" 100 315
failure_box_and_report "$name" 20 "Раскладку переключают $name: KDE не передаёт сочетания с обеими этими клавишами" \
  "$from" "$held_slot" "and info"
tail -n +"$from" out.log | grep -F "Раскладку переключают" | grep -qF "Ctrl+Alt+Shift+Enter, её сменить нельзя" ||
  fail "the box does not say that the information hotkey cannot change: $(tail -n +"$from" out.log)"
[ "$(tail -n +"$from" out.log | grep -c 'Раскладку переключают')" = 1 ] ||
  fail "the box does not have one line for the switch: $(tail -n +"$from" out.log)"
tail -n +"$from" out.log | grep -qF "Ошибка в установке кнопок!" || fail "the box does not say the pass failed: $(tail -n +"$from" out.log)"
tail -n +"$from" out.log | grep -qiE "успешн|прописаны!" && fail "the pass told a success: $(tail -n +"$from" out.log)"
# The box's text, for the record of the run.
tail -n +"$from" out.log | grep -v '^$' >&2
[ "$(binds)" = 0 ] || fail "the program asked KDE's portal to bind a pass the layout switch $name cuts short"
! dialog_up || fail "KDE asked about a pass the layout switch $name cuts short"
refocus
fires marker $CTRL $ALT $KEY_K && fail "Ctrl+Alt+K fired although its pass failed"
fires marker $held_keys && fail "$held_slot fired although its pass failed"
kill "$pid"; wait_exit "$pid" 10 || fail "the program did not end"

# A pass without the pair in any binding fails all the same: the
# information hotkey holds it, and only it is marked.
write_config "1=$free_field" "2=$free_key" "11=$work/target.sh"
QT_QPA_PLATFORM=xcb start_program "$bin"
wait_editor_on_taskbar
show_editor
from=$(($(wc -l <out.log) + 1))
click_at "$form1" 100 315
box=$(wait_window '^  Plivona$' 20) || fail "no box for a pass with only the information hotkey held"
for _ in $(seq 1 50); do tail -n +"$from" out.log | grep -q '^Plivona: ' && break; sleep 0.1; done
tail -n +"$from" out.log | grep -qF "Раскладку переключают $name" ||
  fail "the box does not name the switch $name: $(tail -n +"$from" out.log)"
click_at "$box" 20 20
press $RETURN
wait_no_window '^  Plivona$' 10 || fail "the box did not close"
wait_file error.pvo || fail "no error.pvo"
report=$(iconv -f CP1251 -t UTF-8 error.pvo | tr -d '\r')
echo "$report" | grep -q '^Инициализация: Глюк !!!' || fail "error.pvo does not mark the information hotkey: $report"
[ "$(echo "$report" | grep -c 'Глюк !!!')" = 1 ] || fail "error.pvo marks more than the information hotkey: $report"
[ "$(binds)" = 0 ] || fail "the program asked KDE's portal to bind a pass with the information hotkey"
refocus
fires marker $free_keys && fail "the binding without the pair fired although its pass failed"
kill "$pid"; wait_exit "$pid" 10 || fail "the program did not end"
echo "PASS"
