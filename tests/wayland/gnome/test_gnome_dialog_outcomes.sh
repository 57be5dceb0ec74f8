#!/usr/bin/env bash
# What GNOME's side of a failed "Прописать кнопки" was, told in its box and
# its report window (a reason line under the box's text; error.pvo keeps
# its 31 lines), on a GNOME Wayland session (48 or 51, run by
# tests/wayland/gnome/session.sh), with real clicks (Mutter's
# remote-desktop pointer), the program on XWayland:
# - a combination a media-keys action holds (the screen lock moved to
#   Ctrl+Alt+L), and one the user's own GNOME shortcut holds (a terminal on
#   Ctrl+Alt+T): refused before GNOME is asked at all, so GNOME shows no
#   dialog and gets no bind; the report marks that slot alone;
# - GNOME's approval dialog cancelled;
# - the dialog left unanswered for the minute: GNOME keeps it up, and the
#   line says that it binds nothing any more.
# The box's text is read from the program's error output (it writes each
# error box there too); the screenshots show the boxes and the reports.
set -u
bin=$1 data=$2
. "$(cd "$(dirname "$0")" && pwd)/lib.sh"
shots=$(dirname "$bin")/gnome-dialog-outcomes
mkdir -p "$shots"

# Waits up to $3 seconds (10 unless given) for the failure box, takes a
# screenshot $2 of it, checks that it says $4 (the program's error output
# has the box's text) and closes it with its "OK".
failure_box() {
  wait_box_shown "${3:-10}" || fail "no box showed ($1): $(windows)"
  sleep 0.3
  screenshot "$2"
  grep -qF "$4" out.log || fail "the box ($1) does not say why: $(cat out.log)"
  box_ok "$1"
}
# error.pvo keeps its 31 lines (check_report).
report_lines=31

new_work_folder
watch_bus "type='method_call',interface='org.freedesktop.portal.GlobalShortcuts',member='BindShortcuts'"
cp "$data/pv11.pvh" .
apps=org.gnome.settings-daemon.global-shortcuts
approved=$apps.application:/org/gnome/settings-daemon/global-shortcuts/org.example.plivona/
media=org.gnome.settings-daemon.plugins.media-keys

# Starts the program with launch 1 on $1+$2 and launch 2 on Ctrl+Alt+K,
# and brings the editor to the front.
start_with() {
  write_config "1=$1" "2=$2" "11=/bin/true" "3=Alt+Ctrl" "4=K" "12=/bin/true"
  QT_QPA_PLATFORM=xcb start_program "$bin"
  raise_editor soft
}
# A combination GNOME holds: neither the start-up pass nor "Прописать
# кнопки" asks GNOME anything; the box and the report name the reason.
held_case() {
  local name=$1 combo=$2 text=$3
  local asked
  asked=$(binds)
  start_with Alt+Ctrl "$4"
  apply_button
  failure_box "$name" "$name-box" 10 "$text"
  check_report "$name-report" "$combo"
  [ "$(binds)" = "$asked" ] || fail "GNOME was asked to bind although $combo is held ($name)"
  [ "$(dialogs)" = 0 ] || fail "GNOME showed a dialog for a pass with $combo held ($name): $(windows)"
  kill "$pid"; wait_exit "$pid" 10 || fail "the program did not end"
}

# The screen lock moved to Ctrl+Alt+L in GNOME's keyboard settings.
gsettings set $media screensaver "['<Control><Alt>l']"
held_case media-keys Alt+Ctrl+L "занято самим GNOME" L

# The user's own shortcut: a terminal on Ctrl+Alt+T.
custom=/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/custom0/
gsettings set $media custom-keybindings "['$custom']"
gsettings set $media.custom-keybinding:$custom name 'Terminal'
gsettings set $media.custom-keybinding:$custom command 'gnome-terminal'
gsettings set $media.custom-keybinding:$custom binding '<Primary><Alt>t'
held_case custom-shortcut Alt+Ctrl+T "занято вашим сочетанием в GNOME" T

# GNOME's approval dialog cancelled: the start-up pass's (quiet), then
# that of "Прописать кнопки".
write_config "1=Alt+Ctrl" "2=K" "11=/bin/true"
QT_QPA_PLATFORM=xcb start_program "$bin"
wait_dialog || fail "the start-up pass showed no dialog: $(windows)"
dialog_cancel || fail "Cancel did not close the start-up dialog"
raise_editor soft
box_shown && fail "the quiet start-up pass showed a box"
apply_button
wait_dialog || fail "\"Прописать кнопки\" showed no dialog: $(windows)"
dialog_cancel || fail "Cancel did not close the dialog"
failure_box cancelled cancelled-box 10 "закрыто отменой"
check_report cancelled-report Alt+Ctrl+K "and info"

# The dialog left for the minute the program waits: the box says that the
# dialog, still up, binds nothing any more.
apply_button
wait_dialog || fail "\"Прописать кнопки\" showed no dialog the second time: $(windows)"
failure_box "timed out" timed-out-box 75 "уже ничего не пропишет"
[ "$(dialogs)" -ge 1 ] || fail "GNOME took its dialog down after the timeout; the test expects it up: $(windows)"
check_report timed-out-report Alt+Ctrl+K "and info"
dialog_add || fail "Add did not close the dialog left up"
kill "$pid"; wait_exit "$pid" 10 || fail "the program did not end"
echo "PASS"
