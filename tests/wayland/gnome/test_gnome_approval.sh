#!/usr/bin/env bash
# GNOME's approval dialog ("Add Keyboard Shortcuts") on a GNOME Wayland
# session (48 or 51, run by tests/wayland/gnome/session.sh), answered with
# real clicks and keys (Mutter's remote-desktop pointer and keyboard), the
# program on XWayland, with no approval held before:
# - while a dialog waits, the program's window "Plivona" says so, below the
#   dialog, and it goes with the answer (on XWayland);
# - the start-up pass's dialog, cancelled: nothing is bound, nothing shown;
# - "Прописать кнопки" in the editor: the dialog comes up above the editor;
#   a second click on it while the dialog waits opens no second request;
#   "Add" binds the set, a press starts its program, and after "Отключить
#   кнопки" GNOME holds none of the keys;
# - a shortcut turned off, in the dialog (its remove button) or as GNOME's
#   settings keep it: the pass fails, the report marks that slot alone (and
#   says where GNOME keeps the switch: the screenshots show it), nothing is
#   bound;
# - "Прописать кнопки" while the start-up pass's dialog waits asks nothing;
# - on Qt's Wayland plugin the dialog is in front with the keyboard, at start
#   and after "Прописать кнопки", and no waiting window shows;
# - "Выход" while the start-up pass's dialog waits: the request is
#   withdrawn, the program ends without a failure box, and GNOME holds no
#   key of it; GNOME leaves its dialog up (it does not close it for a
#   withdrawn request), and its "Add" then harms nothing.
# - "Выход" while the portal does not answer at all: the program ends at
#   once.
set -u
bin=$1 data=$2
. "$(cd "$(dirname "$0")" && pwd)/lib.sh"
# The screenshots stay beside the program, to be looked at.
shots=$(dirname "$bin")/gnome-approval
mkdir -p "$shots"

# Presses Ctrl+Alt+K $1 times (default 1) and tells whether it started its
# program.
fires_now() { press_until $ctrl_alt_k marker "${1:-1}" 10; }

new_work_folder
watch_bus "type='method_call',interface='org.gnome.Shell',member='GrabAccelerators'" \
  "type='method_call',interface='org.gnome.Shell',member='UngrabAccelerators'" \
  "type='method_call',interface='org.freedesktop.portal.GlobalShortcuts',member='BindShortcuts'" \
  "type='method_call',interface='org.freedesktop.portal.Request',member='Close'"
# GNOME holds no key of the program: the shell gave back all it took.
holds_none() {
  for _ in $(seq 1 50); do
    [ "$(calls UngrabAccelerators)" -ge "$(calls GrabAccelerators)" ] && return 0
    sleep 0.1
  done
  return 1
}

cp "$data/pv11.pvh" .
printf '#!/bin/sh\necho started >>%s/marker\n' "$work" >target.sh
chmod +x target.sh
write_config "1=Alt+Ctrl" "2=K" "11=$work/target.sh"

# The program's window that tells the user it waits for the desktop's
# approval ("Plivona", below the dialog), listed by the shell.
waiting_shown() { windows | grep -qE '^-?[0-9]+ -?[0-9]+ [0-9]+ [0-9]+ Plivona$'; }
wait_waiting() {
  for _ in $(seq 1 30); do waiting_shown && return 0; sleep 0.1; done
  return 1
}

# The start-up pass asks; the dialog cancelled, the quiet pass binds nothing
# and shows nothing.
QT_QPA_PLATFORM=xcb start_program "$bin"
wait_dialog || fail "the start-up pass showed no dialog: $(windows) $(cat out.log)"
# The splash goes, the editor goes to the taskbar minimised: the dialog
# stays in front, and has the keyboard.
wait_editor
for _ in $(seq 1 30); do editor_minimised && break; sleep 0.1; done
editor_minimised || fail "the editor was not minimised at the splash's end: $(windows)"
wait_waiting || fail "no window says that the program waits for the approval: $(windows)"
in_front || fail "the start-up pass's dialog is not in front with the keyboard: $(windows); focus: $(focus_title)"
screenshot startup-dialog
dialog_cancel || fail "Cancel did not close the dialog: $(windows)"
for _ in $(seq 1 30); do editor >/dev/null && break; sleep 0.1; done
sleep 1
waiting_shown && fail "the waiting window stayed after the dialog was cancelled: $(windows)"
no_box || fail "the quiet start-up pass showed a box"
[ -f error.pvo ] && fail "the quiet start-up pass wrote error.pvo"
fires_now && fail "Ctrl+Alt+K fired with the dialog cancelled"

# "Прописать кнопки" from the editor in front: the dialog comes above it.
raise_editor
binds=$(calls BindShortcuts)
apply_button
wait_dialog || fail "\"Прописать кнопки\" showed no dialog: $(windows)"
wait_waiting || fail "no window says that \"Прописать кнопки\" waits for the approval: $(windows)"
screenshot dialog-over-editor
windows | tail -n1 | grep -q " $dialog_title\$" || fail "the dialog came up behind the editor: $(windows)"
# A second click while it waits asks nothing more.
apply_button
sleep 1
[ "$(dialogs)" = 1 ] || fail "a second \"Прописать кнопки\" opened another dialog: $(windows)"
[ "$(calls BindShortcuts)" = $((binds + 1)) ] || fail "a second \"Прописать кнопки\" asked again ($(( $(calls BindShortcuts) - binds )) binds)"
dialog_add || fail "Add did not close the dialog"
close_box "success"
[ -f error.pvo ] && fail "the approved pass failed: $(iconv -f CP1251 -t UTF-8 error.pvo)"
fires_now 5 || fail "Ctrl+Alt+K did not start its program after the approval"
release_button
close_box "hotkeys off"
holds_none || fail "GNOME still holds keys after \"Отключить кнопки\": $(calls GrabAccelerators) taken, $(calls UngrabAccelerators) given back"
rm -f marker
fires_now && fail "Ctrl+Alt+K fired after \"Отключить кнопки\""

# GNOME forgets the approval (as when the user takes the program's
# shortcuts away in its settings) and asks again.  In the dialog the user
# turns Ctrl+Alt+K off (its remove button, on the first row) and adds the
# rest: the pass fails, and its box and report say that GNOME keeps that
# combination off; nothing stays bound.
apps=org.gnome.settings-daemon.global-shortcuts
approved=$apps.application:/org/gnome/settings-daemon/global-shortcuts/org.example.plivona/
gsettings set $approved shortcuts "[]"
apply_button
wait_dialog || fail "\"Прописать кнопки\" showed no dialog the second time: $(windows)"
sleep 0.5
click_in "$(dialog)" 402 159
sleep 0.5
screenshot turned-off-in-dialog
dialog_add || fail "Add did not close the dialog with Ctrl+Alt+K turned off"
close_box "turned off in the dialog" turned-off-box
check_report turned-off-report Alt+Ctrl+K
fires_now && fail "Ctrl+Alt+K fired with it turned off"
holds_none || fail "GNOME holds keys after the pass that failed"

# GNOME's settings keep a shortcut turned off with no trigger: GNOME then
# binds the rest without asking and leaves it out; the report is the same.
gsettings set $apps applications "['org.example.plivona']"
gsettings set $approved shortcuts \
  "[('hotkey-CTRL+ALT+K', {'shortcuts': <@as []>, 'description': <'Запустить target.sh'>}),
    ('hotkey-CTRL+ALT+SHIFT+Return', {'shortcuts': <['<Shift><Control><Alt>Return']>, 'description': <'Информация'>})]"
apply_button
close_box "turned off in GNOME's settings"
[ "$(dialogs)" = 0 ] || fail "GNOME asked about a shortcut its settings keep off: $(windows)"
check_report turned-off-in-settings-report Alt+Ctrl+K
fires_now && fail "Ctrl+Alt+K fired with it turned off in GNOME's settings"
holds_none || fail "GNOME holds keys after the pass that failed"

# "Выход" while the dialog of a new combination waits.
write_config "1=Alt+Ctrl" "2=L" "11=$work/target.sh"
kill "$pid"; wait_exit "$pid" 10 || fail "the program did not end"
closes=$(calls Close)
QT_QPA_PLATFORM=xcb start_program "$bin"
wait_dialog || fail "the second start showed no dialog: $(windows)"
raise_editor
# The start-up pass's dialog belongs to no window of the editor's, so the
# editor in front takes clicks: "Прописать кнопки" while that pass waits
# asks nothing more.
binds=$(calls BindShortcuts)
apply_button
sleep 1
[ "$(dialogs)" = 1 ] || fail "\"Прописать кнопки\" during the start-up pass opened another dialog: $(windows)"
[ "$(calls BindShortcuts)" = "$binds" ] || fail "\"Прописать кнопки\" during the start-up pass asked again"
raise_editor
exit_button
wait_exit "$pid" 10 || fail "\"Выход\" did not end the program while the dialog waited: $(windows)"
[ "$(calls Close)" -gt "$closes" ] || fail "the program ended without withdrawing its request"
holds_none || fail "GNOME holds keys of the ended program"
# GNOME keeps its dialog up all the same; its "Add" then leaves GNOME's
# portal running, holding no key of the program.
portal=$(pgrep -f xdg-desktop-portal-gnome)
if [ "$(dialogs)" -ge 1 ]; then
  dialog_add || fail "Add did not close the dialog left after \"Выход\""
fi
sleep 1
[ "$(pgrep -f xdg-desktop-portal-gnome)" = "$portal" ] || fail "GNOME's portal ended after Add in the dialog the ended program left"
holds_none || fail "GNOME holds keys after Add in the dialog the ended program left"
[ -f error.pvo ] && fail "the abandoned pass wrote error.pvo"

# On Qt's Wayland plugin GNOME puts the dialog in front by itself, at start
# and after "Прописать кнопки" in the editor, and it keeps the keyboard: the
# program shows no waiting window there (GNOME would give that window the
# keyboard and put it over the dialog).  Qt draws the editor's frame itself
# there: its buttons lie 1 px right and 39 px lower in the window.
write_config "1=Alt+Ctrl" "2=D" "11=$work/target.sh"
QT_QPA_PLATFORM=wayland start_program "$bin"
wait_dialog || fail "the start on the Wayland plugin showed no dialog: $(windows)"
sleep 1
waiting_shown && fail "a waiting window shows beside the dialog on the Wayland plugin: $(windows)"
in_front || fail "the start-up pass's dialog is not in front on the Wayland plugin: $(windows); focus: $(focus_title)"
dialog_cancel || fail "Cancel did not close the dialog on the Wayland plugin: $(windows)"
raise_editor
click_in "$(editor)" 104 354
wait_dialog || fail "\"Прописать кнопки\" on the Wayland plugin showed no dialog: $(windows)"
sleep 1
screenshot wayland-dialog-over-editor
in_front || fail "the dialog is not in front after \"Прописать кнопки\" on the Wayland plugin: $(windows); focus: $(focus_title)"
kill "$pid"; wait_exit "$pid" 10 || fail "the program did not end"
if [ "$(dialogs)" -ge 1 ]; then
  dialog_add || fail "Add did not close the dialog left by the program on the Wayland plugin"
fi

# "Выход" while the portal does not answer at all (its service frozen, as a
# portal slow at the start of a session may be): the start-up pass is given
# up at once, and the program ends without waiting for the portal.
frozen=$(owner_pid org.freedesktop.portal.Desktop)
[ -n "$frozen" ] || fail "nothing owns the portal's name"
trap 'kill -CONT $frozen 2>/dev/null; kill ${pid:-} $monitor 2>/dev/null; rm -rf "$work"' EXIT
kill -STOP "$frozen"
QT_QPA_PLATFORM=xcb start_program "$bin"
raise_editor
exit_button
wait_exit "$pid" 10 || fail "\"Выход\" did not end the program while the portal did not answer"
kill -CONT "$frozen"
no_box || fail "a box showed after \"Выход\" while the portal did not answer"
echo "PASS"
