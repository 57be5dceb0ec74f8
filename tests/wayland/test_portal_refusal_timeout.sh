#!/usr/bin/env bash
# KDE's dialog "Global Shortcuts Requested" left unanswered is not a "no"
# for good (KDE Plasma 6.7, the program on XWayland, no tray): the program
# waits its minute, withdraws its request and KDE's dialog goes; KDE keeps
# the shortcuts with no key all the same.
# - Left so at start (a quiet pass: no box), then "Прописать кнопки": KDE
#   asks again;
# - left so again: the box and the report window say that KDE's dialog
#   went unanswered and closed and that "Прописать кнопки" asks again, and
#   it does; once approved the combination fires.
# KDE 6.3 shows no dialog: nothing to leave unanswered (skipped).
set -u
bin=$1 data=$2 tools=$3
. "$(dirname "$0")/lib.sh"

[ "$kde_asks" = 1 ] || { echo "SKIP: this KDE shows no dialog"; exit 77; }

new_work_folder
cp "$data/pv11.pvh" .
printf '#!/bin/sh\necho started >>%s/marker\n' "$work" >target.sh
chmod +x target.sh
start_focus_window

write_config "1=Alt+Ctrl" "2=K" "11=$work/target.sh"
QT_QPA_PLATFORM=xcb start_program "$bin"
wait_dialog 30 || fail "KDE did not ask at start"
wait_dialog_gone 120 || fail "KDE's dialog stayed after the program's minute"
wait_kept_no hotkey-CTRL+ALT+K || fail "KDE did not keep the unanswered dialog as a \"no\": $(cat /root/.config/kglobalshortcutsrc)"
show_editor
[ -z "$(xdotool search --onlyvisible --name '^  Plivona$' 2>/dev/null)" ] || fail "the quiet pass at start showed a box"
apply_until_asked "after the minute at start"

# Left for the minute once more, on a pass of "Прописать кнопки".
from=$(($(wc -l <out.log) + 1))
failure_box_and_report timeout 120 "Окно KDE «Global Shortcuts Requested» осталось без ответа" "$from" Alt+Ctrl+K "and info"
! dialog_up || fail "the box says KDE's dialog closed, and it is still up"
tail -n +"$from" out.log | grep -qF "«Прописать кнопки» спросит снова" || fail "after the minute, the box does not say that \"Прописать кнопки\" asks again: $(tail -n +"$from" out.log)"
apply_asked_again "after the minute"
refocus
fires marker $CTRL $ALT $KEY_K || fail "after the minute and \"Прописать кнопки\", Ctrl+Alt+K did not start its program"
kill "$pid"; wait_exit "$pid" 10 || fail "the program did not end"
echo "PASS"
