#!/usr/bin/env bash
# One "no" on KDE's dialog is not for good (KDE Plasma 6.7, the program on
# XWayland, no tray): KDE keeps the user's "no" as shortcuts with no key
# (kglobalshortcutsrc "hotkey-CTRL+ALT+K=none,…"), and binds them at once
# with no trigger and no dialog ever after, unless the program drops them
# from KDE's registry first:
# - Escape on the dialog at start, then "Прописать кнопки": KDE asks again,
#   and once approved the combination fires;
# - Cancel on the dialog at start, then "Прописать кнопки": KDE asks again;
#   Cancel there too: the box and the report window say that KDE's dialog
#   was cancelled and that "Прописать кнопки" asks again, and it does;
#   once approved the combination fires;
# - the program killed while the dialog is up, then started again: KDE
#   asks again, and the combination fires.
# (The dialog left for its minute: test_portal_refusal_timeout.sh.)
# KDE 6.3 asks nothing: there "Прописать кнопки" binds again as ever.
set -u
bin=$1 data=$2 tools=$3
. "$(dirname "$0")/lib.sh"

new_test_folder
write_marker_script target.sh
start_focus_window
ESCAPE=1

if [ "$kde_asks" != 1 ]; then
  write_config "1=Alt+Ctrl" "2=K" "11=$work/target.sh"
  QT_QPA_PLATFORM=xcb start_program "$bin"
  wait_shortcut hotkey-CTRL+ALT+K || fail "the program's shortcuts never reached the desktop"
  show_editor
  click_and_close_box 100 315
  [ ! -e error.pvo ] || fail "\"Прописать кнопки\" failed: $(iconv -f CP1251 -t UTF-8 error.pvo)"
  refocus
  fires marker $CTRL $ALT $KEY_K || fail "Ctrl+Alt+K did not start its program"
  kill "$pid"; wait_exit "$pid" 10 || fail "the program did not end"
  echo "PASS"
  exit 0
fi

# Escape on the dialog at start, then "Прописать кнопки".
write_config "1=Alt+Ctrl" "2=K" "11=$work/target.sh"
QT_QPA_PLATFORM=xcb start_program "$bin"
wait_dialog 30 || fail "KDE did not ask at start"
sleep 1.5
for _ in 1 2 3; do
  press $ESCAPE
  for _ in $(seq 1 30); do dialog_up || break; sleep 0.1; done
  dialog_up || break
done
! dialog_up || fail "Escape did not close KDE's dialog"
wait_kept_no hotkey-CTRL+ALT+K || fail "KDE did not keep the \"no\": $(cat /root/.config/kglobalshortcutsrc)"
show_editor
rm -f error.pvo
apply_asked_again "after Escape"
refocus
fires marker $CTRL $ALT $KEY_K || fail "after Escape and \"Прописать кнопки\", Ctrl+Alt+K did not start its program"
kill "$pid"; wait_exit "$pid" 10 || fail "the program did not end"

# Cancel on the dialog at start (a quiet pass: no box), then "Прописать
# кнопки": KDE asks again; Cancel there: the box and the report say so.
rm -f marker
write_config "1=Alt+Ctrl" "2=J" "11=$work/target.sh"
QT_QPA_PLATFORM=xcb start_program "$bin"
cancel_dialog "Cancel at start"
wait_kept_no hotkey-CTRL+ALT+J || fail "KDE did not keep the \"no\": $(cat /root/.config/kglobalshortcutsrc)"
show_editor
apply_until_asked "after Cancel at start"
from=$(($(wc -l <out.log) + 1))
cancel_dialog "Cancel on \"Прописать кнопки\""
failure_box_and_report cancel 20 "Окно KDE «Global Shortcuts Requested» закрыто отменой" "$from" Alt+Ctrl+J
tail -n +"$from" out.log | grep -qF "«Прописать кнопки» спросит снова" || fail "after Cancel, the box does not say that \"Прописать кнопки\" asks again: $(tail -n +"$from" out.log)"
apply_asked_again "after Cancel"
refocus
fires marker $CTRL $ALT $KEY_J || fail "after Cancel and \"Прописать кнопки\", Ctrl+Alt+J did not start its program"
kill "$pid"; wait_exit "$pid" 10 || fail "the program did not end"

# The program killed while the dialog is up, then started again.
rm -f marker
write_config "1=Alt+Ctrl" "2=L" "11=$work/target.sh"
QT_QPA_PLATFORM=xcb start_program "$bin"
wait_dialog 30 || fail "KDE did not ask about Ctrl+Alt+L"
kill -KILL "$pid"; wait "$pid" 2>/dev/null
for _ in $(seq 1 100); do dialog_up || break; sleep 0.1; done
! dialog_up || fail "KDE's dialog stayed after the program was killed"
wait_kept_no hotkey-CTRL+ALT+L || fail "KDE did not keep the \"no\": $(cat /root/.config/kglobalshortcutsrc)"
QT_QPA_PLATFORM=xcb start_program "$bin"
wait_dialog 30 || fail "started again after it was killed, the program got no dialog from KDE: $(grep -F L= /root/.config/kglobalshortcutsrc)"
approve_new_shortcuts
wait_shortcut hotkey-CTRL+ALT+L || fail "the program's shortcuts never reached the desktop"
show_editor
refocus
fires marker $CTRL $ALT $KEY_L || fail "started again after it was killed, Ctrl+Alt+L did not start its program"
kill "$pid"; wait_exit "$pid" 10 || fail "the program did not end"
echo "PASS"
