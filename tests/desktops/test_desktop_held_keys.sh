#!/usr/bin/env bash
# Combinations the desktop holds, in a pass the user starts ("Прописать
# кнопки" in the editor, brought back from the panel's icon), with real
# input: one its own daemon grabs on the root window (Xfce's and LXQt's
# shortcut daemons, marco's run dialog, KWin's window menu) and the window
# manager's Alt+F4, which marco grabs on each window's frame, so that the
# program's root grab would succeed and take window closing from it.  Both
# are refused with their slots named in the report (error.pvo), and Alt+F4
# still closes another program's window afterwards.  A free combination fires.
# The report window is wide enough for the desktop's frame to show its whole
# title: test windows with this title showed it whole under LXQt's openbox at
# a client width of 325 and cut at 322 and below (the designed 311 among
# them); xfwm4 and marco show it whole at 311; KWin's frame does not show in
# the pictures of the screen, so Plasma is held to the designed width.
set -u
bin=$1 data=$2
. "$(dirname "$0")/lib.sh"
case $PLIVONA_DESKTOP in
  xfce|mate) held=Alt:F2 ;;   # xfce4-appfinder; marco's run dialog
  lxqt) held=Alt:F1 ;;        # the panel's menu, lxqt-globalkeys
  plasma5) held=Alt:F3 ;;     # KWin's window menu, through kglobalaccel
esac
new_work_folder
cp "$data/pv11.pvh" .
printf '#!/bin/sh\necho fired >>%s/marker\n' "$work" >target.sh
chmod +x target.sh
write_config "1=${held%%:*}" "2=${held#*:}" "11=$work/target.sh" "3=Alt" "4=F4" "12=$work/target.sh"
before_program
start_program "$bin"
wait_started 1
wait_no_window '^Form2$' 10 || fail "the splash stayed"
wait_tray_icon 20 || fail "no icon of the program on the panel"
click_icon 1
form1=$(wait_window '^  Plivona V1\.1 {133}[0-9]' 10) || fail "the left click did not bring the editor back"
sleep 0.3
# "Прописать кнопки" stands on the bottom panel at (22, 299), 163 x 33.
click_at "$form1" 100 315
box=$(wait_window '^  Plivona$' 10) || fail "no box after applying"
shot held-box
xdotool windowactivate --sync "$box" key --clearmodifiers Return
wait_no_window '^  Plivona$' 10 || fail "the box did not close"
report=$(wait_window '^PLIVONA V1\.1->ERROR->Message$' 10) || fail "no report window: the pass did not fail"
sleep 0.5
shot report
case $PLIVONA_DESKTOP in
  lxqt) title_room=325 ;;
  *) title_room=311 ;;
esac
report_width=$(xwininfo -id "$report" | awk '/Width:/ {print $NF}')
[ "$report_width" -ge "$title_room" ] ||
  fail "the report window is $report_width wide: the frame cuts its title below $title_room"
wait_file error.pvo || fail "no error.pvo"
text=$(iconv -f CP1251 -t UTF-8 error.pvo | tr -d '\r')
slot_line() { awk -v n="$1" '/^Раздел: Запуск программ/ {on=1; next} /^Раздел:/ {on=0} on && $1 == n' <<<"$text"; }
held_text=$(tr : + <<<"$held")
slot_line 1 | grep -q "Глюк" || fail "$held_text (held by the desktop) was not refused: $(slot_line 1)"
slot_line 2 | grep -q "Alt+F4.*Глюк" || fail "Alt+F4 (the window manager's) was not refused: $(slot_line 2)"
# The report closes with Escape; the window manager still closes windows
# with Alt+F4 (xlogo's, since the program's own frames offer no closing).
xdotool windowactivate --sync "$report" key --clearmodifiers Escape 2>/dev/null
wait_no_window '^PLIVONA V1\.1->ERROR->Message$' 10 || fail "Escape did not close the report window"
xlogo -geometry 200x200+100+100 &
logo=$!
trap 'kill ${pid:-} $logo 2>/dev/null; rm -rf "$work"' EXIT
logo_window=$(wait_window '^xlogo$' 10) || fail "no xlogo window"
click_at "$logo_window" 100 100
xdotool windowactivate --sync "$logo_window" 2>/dev/null
sleep 0.3
xdotool key --clearmodifiers alt+F4
if ! wait_no_window '^xlogo$' 10; then
  shot alt-f4
  fail "Alt+F4 did not close xlogo's window (active: $(xdotool getactivewindow getwindowname 2>&1))"
fi
[ -f marker ] && fail "a refused combination started the target"
kill "$pid"; wait_exit "$pid" 10 || fail "the program did not end"

# A free combination binds and fires.
write_config "5=Alt+Ctrl" "6=K" "13=$work/target.sh"
start_program "$bin"
wait_started 1
for _ in 1 2 3 4 5; do
  xdotool key --clearmodifiers ctrl+alt+k
  for _ in $(seq 1 10); do [ -s marker ] && break 2; sleep 0.1; done
done
[ -s marker ] || fail "Ctrl+Alt+K did not start the target"
kill "$pid"; wait_exit "$pid" 10 || fail "the program did not end"
echo "PASS"
