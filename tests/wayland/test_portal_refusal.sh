#!/usr/bin/env bash
# One "no" on KDE's dialog is not for good (KDE Plasma 6.7, the program on
# XWayland, no tray): KDE keeps the user's "no" as shortcuts with no key
# (kglobalshortcutsrc "hotkey-CTRL+ALT+K=none,…"), and binds them at once
# with no trigger and no dialog ever after, unless the program drops them
# from KDE's registry first:
# - Escape on the dialog at start, then "Прописать кнопки": KDE asks again,
#   and once approved the combination fires;
# - the program killed while the dialog is up, then started again: KDE
#   asks again, and the combination fires.
# KDE 6.3 asks nothing: there "Прописать кнопки" binds again as ever.
set -u
bin=$1 data=$2 tools=$3
. "$(dirname "$0")/lib.sh"

new_test_folder
write_marker_script target.sh
start_focus_window
ESCAPE=1

# Waits until KDE's dialog is listed with the keyboard, for up to $1 s.
wait_dialog() {
  local line
  for _ in $(seq 1 $(($1 * 10))); do
    line=$(kwin_windows | grep '^Global Shortcuts Requested|' | head -n1)
    [ "$(echo "$line" | cut -d'|' -f3)" = true ] && return 0
    sleep 0.1
  done
  return 1
}
dialog_up() {
  kwin_windows | grep -q '^Global Shortcuts Requested|'
}
# Waits until KDE keeps shortcut $1 of the program with no key.
wait_kept_no() {
  for _ in $(seq 1 100); do
    grep -qF "$1=none," /root/.config/kglobalshortcutsrc 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}
# Clicks "Прописать кнопки" (at (22, 299), 163 x 33, on the bottom panel):
# KDE must ask again, before any box of the pass; it is approved, and the
# success box is closed.
apply_asked_again() {
  local box
  click_at "$form1" 100 315
  for _ in $(seq 1 150); do
    dialog_up && break
    box=$(xdotool search --onlyvisible --name '^  Plivona$' 2>/dev/null | head -n1)
    [ -z "$box" ] || fail "$1: \"Прописать кнопки\" answered at once, KDE did not ask again: $(tail -n 3 out.log)"
    sleep 0.1
  done
  approve_new_shortcuts
  box=$(wait_window '^  Plivona$' 20) || fail "$1: no box after the approval"
  click_at "$box" 20 20
  press $RETURN
  wait_no_window '^  Plivona$' 10 || fail "$1: the box did not close"
  [ ! -e error.pvo ] || fail "$1: the pass failed after the approval: $(iconv -f CP1251 -t UTF-8 error.pvo)"
}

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
