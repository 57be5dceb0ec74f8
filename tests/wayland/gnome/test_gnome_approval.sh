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
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../system/lib.sh"
# The screenshots stay beside the program, to be looked at.
shots=$(dirname "$bin")/gnome-approval
mkdir -p "$shots"

shell_eval() {
  gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell \
    --method org.gnome.Shell.Eval "$1" 2>/dev/null | sed "s/^(true, '//; s/')\$//; s/^\"//; s/\"\$//"
}
# The shell's windows from the bottom of the stack to its top, one a line:
# "x y width height title" (the client area of an X11 window, the frame of
# a Wayland one, which draws its own).
windows() {
  shell_eval 'global.display.sort_windows_by_stacking(global.display.list_all_windows()).filter(w => !w.minimized).map(w => { const r = w.get_client_type() == 1 ? w.frame_rect_to_client_rect(w.get_frame_rect()) : w.get_frame_rect(); return [r.x, r.y, r.width, r.height, w.get_title().trim()].join(" "); }).join("|")' | tr '|' '\n'
}
dialog_title="Add Keyboard Shortcuts"
dialog() { windows | grep " $dialog_title\$"; }
editor() { windows | grep " Plivona V1\.1 "; }
dialogs() { windows | grep -c " $dialog_title\$"; }
# Waits for the dialog on the screen: listed, and drawn (a loaded session
# lists it at 0x0 for a while before its first frame).
wait_dialog() {
  for _ in $(seq 1 100); do dialog | awk '$3 > 0 && $4 > 0' | grep -q . && return 0; sleep 0.1; done
  return 1
}
# The dialog is on top with the keyboard, within a few seconds of being
# drawn (the shell hands the focus over a moment later).
focus_title() { shell_eval 'global.display.focus_window.get_title()'; }
in_front() {
  for _ in $(seq 1 30); do
    windows | tail -n1 | grep -q " $dialog_title\$" && [ "$(focus_title)" = "$dialog_title" ] && return 0
    sleep 0.1
  done
  return 1
}
wait_no_dialog() {
  for _ in $(seq 1 30); do [ "$(dialogs)" = 0 ] && return 0; sleep 0.1; done
  return 1
}
# Clicks at ($2, $3) of the window whose line is $1.
click_in() {
  local x y
  read -r x y _ <<<"$1"
  python3 "$here/press_keys.py" "click:$((x + $2)),$((y + $3))"
}
# Clicks the dialog's button at ($1, $2) until the dialog goes (a dialog
# just mapped may not take the first click yet), at most three times.
answer_dialog() {
  for _ in 1 2 3; do
    click_in "$(dialog)" "$1" "$2"
    wait_no_dialog && return 0
  done
  return 1
}
# The dialog's buttons, in its header bar.
dialog_add() { answer_dialog 439 22; }
dialog_cancel() { answer_dialog 50 22; }
# The editor's buttons, on its bottom panel: "Прописать кнопки" at
# (22, 299), "Отключить кнопки" at (225, 300), "Выход" at (616, 300).
apply_button() { click_in "$(editor)" 103 315; }
release_button() { click_in "$(editor)" 309 316; }
exit_button() { click_in "$(editor)" 684 316; }
# Waits until the splash has gone and the editor is there (on the screen or
# minimised).
wait_editor() {
  for _ in $(seq 1 100); do
    [ "$(shell_eval 'global.display.list_all_windows().some(w => w.get_title().includes("Plivona V1.1")) && !global.display.list_all_windows().some(w => w.get_title() == "Form2")')" = true ] && return 0
    sleep 0.1
  done
  fail "the editor did not show: $(windows)"
}
# The editor comes to the front, as from the overview.
show_editor() {
  wait_editor
  shell_eval 'global.display.list_all_windows().find(w => w.get_title().includes("Plivona V1.1")).activate(global.get_current_time())' >/dev/null
  for _ in $(seq 1 50); do windows | tail -n1 | grep -q " Plivona V1\.1 " && return 0; sleep 0.1; done
  fail "the editor did not come to the front: $(windows)"
}
screenshot() {
  gdbus call --session --dest org.gnome.Shell.Screenshot --object-path /org/gnome/Shell/Screenshot \
    --method org.gnome.Shell.Screenshot.Screenshot false false "$shots/$1.png" >/dev/null
}
# Waits up to 10 s for the program's box ("  Plivona") on XWayland, takes
# a screenshot of it named $2 where given, and closes it with its "OK".
close_box() {
  for _ in $(seq 1 100); do
    python3 "$here/x_windows.py" | grep -qx "  Plivona" && break
    sleep 0.1
  done
  python3 "$here/x_windows.py" | grep -qx "  Plivona" || fail "no box showed ($1): $(windows)"
  [ -n "${2:-}" ] && { sleep 0.3; screenshot "$2"; }
  # Its "OK", at its bottom right.
  local box width height
  box=$(windows | grep -x '[0-9 ]* Plivona')
  read -r _ _ width height _ <<<"$box"
  click_in "$box" $((width - 53)) $((height - 24))
  for _ in $(seq 1 50); do python3 "$here/x_windows.py" | grep -qx "  Plivona" || return 0; sleep 0.1; done
  screenshot box; fail "the box ($1) did not close: $(windows)"
}
no_box() { ! python3 "$here/x_windows.py" | grep -qx "  Plivona"; }

ctrl_alt_k=29+56+37
# Presses Ctrl+Alt+K $2 times (default 1) and tells whether it started its
# program.
fires() {
  for _ in $(seq 1 "${1:-1}"); do
    python3 "$here/press_keys.py" $ctrl_alt_k
    for _ in 1 2 3 4 5 6 7 8 9 10; do [ -s marker ] && return 0; sleep 0.1; done
  done
  return 1
}

new_work_folder
dbus-monitor --session "type='method_call',interface='org.gnome.Shell',member='GrabAccelerators'" \
  "type='method_call',interface='org.gnome.Shell',member='UngrabAccelerators'" \
  "type='method_call',interface='org.freedesktop.portal.GlobalShortcuts',member='BindShortcuts'" \
  "type='method_call',interface='org.freedesktop.portal.Request',member='Close'" >"$work/bus.log" 2>&1 &
monitor=$!
trap 'kill ${pid:-} $monitor 2>/dev/null; rm -rf "$work"' EXIT
calls() { grep -c "member=$1\$" "$work/bus.log"; }
# GNOME holds no key of the program: the shell gave back all it took.
holds_none() {
  for _ in $(seq 1 50); do
    [ "$(grep -c 'member=UngrabAccelerators$' "$work/bus.log")" -ge "$(calls GrabAccelerators)" ] && return 0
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
editor_minimised() {
  [ "$(shell_eval 'global.display.list_all_windows().find(w => w.get_title().includes("Plivona V1.1")).minimized')" = true ]
}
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
fires && fail "Ctrl+Alt+K fired with the dialog cancelled"

# "Прописать кнопки" from the editor in front: the dialog comes above it.
show_editor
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
fires 5 || fail "Ctrl+Alt+K did not start its program after the approval"
release_button
close_box "hotkeys off"
holds_none || fail "GNOME still holds keys after \"Отключить кнопки\": $(calls GrabAccelerators) taken, $(calls UngrabAccelerators) given back"
rm -f marker
fires && fail "Ctrl+Alt+K fired after \"Отключить кнопки\""

# The report of a failed pass: error.pvo marks Ctrl+Alt+K's slot alone, and
# the report window shows; its end (the reason line) in a screenshot named
# $1, and it is closed with its "Закрыть".
report="PLIVONA V1.1->ERROR->Message"
check_report() {
  wait_file error.pvo || fail "no error.pvo ($1)"
  iconv -f CP1251 -t UTF-8 error.pvo >report.txt
  grep -q "|  Alt+Ctrl+K  |  Глюк !!!" report.txt || fail "error.pvo does not mark Ctrl+Alt+K ($1): $(cat report.txt)"
  [ "$(grep -c "Глюк !!!" report.txt)" = 1 ] || fail "error.pvo marks more than Ctrl+Alt+K ($1): $(cat report.txt)"
  for _ in $(seq 1 50); do python3 "$here/x_windows.py" | grep -qxF "$report" && break; sleep 0.1; done
  python3 "$here/x_windows.py" | grep -qxF "$report" || fail "no report window ($1): $(windows)"
  local window width height
  window=$(windows | grep -F " $report")
  read -r _ _ width height _ <<<"$window"
  # Its scroll bar's down arrow, to the end.
  for _ in 1 2 3 4 5 6; do click_in "$window" $((width - 8)) $((height - 42)); done
  sleep 0.3
  screenshot "$1"
  click_in "$window" 54 $((height - 18))
  for _ in $(seq 1 50); do python3 "$here/x_windows.py" | grep -qxF "$report" || break; sleep 0.1; done
  python3 "$here/x_windows.py" | grep -qxF "$report" && fail "the report window ($1) did not close"
  rm -f error.pvo
}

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
check_report turned-off-report
fires && fail "Ctrl+Alt+K fired with it turned off"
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
check_report turned-off-in-settings-report
fires && fail "Ctrl+Alt+K fired with it turned off in GNOME's settings"
holds_none || fail "GNOME holds keys after the pass that failed"

# "Выход" while the dialog of a new combination waits.
write_config "1=Alt+Ctrl" "2=L" "11=$work/target.sh"
kill "$pid"; wait_exit "$pid" 10 || fail "the program did not end"
closes=$(calls Close)
QT_QPA_PLATFORM=xcb start_program "$bin"
wait_dialog || fail "the second start showed no dialog: $(windows)"
show_editor
# The start-up pass's dialog belongs to no window of the editor's, so the
# editor in front takes clicks: "Прописать кнопки" while that pass waits
# asks nothing more.
binds=$(calls BindShortcuts)
apply_button
sleep 1
[ "$(dialogs)" = 1 ] || fail "\"Прописать кнопки\" during the start-up pass opened another dialog: $(windows)"
[ "$(calls BindShortcuts)" = "$binds" ] || fail "\"Прописать кнопки\" during the start-up pass asked again"
show_editor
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
show_editor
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
frozen=$(dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
  org.freedesktop.DBus.GetConnectionUnixProcessID string:org.freedesktop.portal.Desktop 2>/dev/null |
  awk '/uint32/ {print $2}')
[ -n "$frozen" ] || fail "nothing owns the portal's name"
trap 'kill -CONT $frozen 2>/dev/null; kill ${pid:-} $monitor 2>/dev/null; rm -rf "$work"' EXIT
kill -STOP "$frozen"
QT_QPA_PLATFORM=xcb start_program "$bin"
show_editor
exit_button
wait_exit "$pid" 10 || fail "\"Выход\" did not end the program while the portal did not answer"
kill -CONT "$frozen"
no_box || fail "a box showed after \"Выход\" while the portal did not answer"
echo "PASS"
