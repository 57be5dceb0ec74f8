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
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../system/lib.sh"
shots=$(dirname "$bin")/gnome-dialog-outcomes
mkdir -p "$shots"

shell_eval() {
  gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell \
    --method org.gnome.Shell.Eval "$1" 2>/dev/null | sed "s/^(true, '//; s/')\$//; s/^\"//; s/\"\$//"
}
windows() {
  shell_eval 'global.display.sort_windows_by_stacking(global.display.list_all_windows()).filter(w => !w.minimized).map(w => { const r = w.get_client_type() == 1 ? w.frame_rect_to_client_rect(w.get_frame_rect()) : w.get_frame_rect(); return [r.x, r.y, r.width, r.height, w.get_title().trim()].join(" "); }).join("|")' | tr '|' '\n'
}
dialog_title="Add Keyboard Shortcuts"
dialog() { windows | grep " $dialog_title\$"; }
dialogs() { windows | grep -c " $dialog_title\$"; }
wait_dialog() {
  for _ in $(seq 1 100); do dialog | awk '$3 > 0 && $4 > 0' | grep -q . && return 0; sleep 0.1; done
  return 1
}
wait_no_dialog() {
  for _ in $(seq 1 30); do [ "$(dialogs)" = 0 ] && return 0; sleep 0.1; done
  return 1
}
click_in() {
  local x y
  read -r x y _ <<<"$1"
  python3 "$here/press_keys.py" "click:$((x + $2)),$((y + $3))"
}
answer_dialog() {
  for _ in 1 2 3; do
    click_in "$(dialog)" "$1" "$2"
    wait_no_dialog && return 0
  done
  return 1
}
dialog_add() { answer_dialog 439 22; }
dialog_cancel() { answer_dialog 50 22; }
editor() { windows | grep " Plivona V1\.1 "; }
apply_button() { click_in "$(editor)" 103 315; }
show_editor() {
  for _ in $(seq 1 100); do
    [ "$(shell_eval 'global.display.list_all_windows().some(w => w.get_title().includes("Plivona V1.1")) && !global.display.list_all_windows().some(w => w.get_title() == "Form2")')" = true ] && break
    sleep 0.1
  done
  shell_eval 'global.display.list_all_windows().find(w => w.get_title().includes("Plivona V1.1")).activate(global.get_current_time())' >/dev/null
  for _ in $(seq 1 50); do windows | tail -n1 | grep -q " Plivona V1\.1 " && return 0; sleep 0.1; done
  fail "the editor did not come to the front: $(windows)"
}
screenshot() {
  gdbus call --session --dest org.gnome.Shell.Screenshot --object-path /org/gnome/Shell/Screenshot \
    --method org.gnome.Shell.Screenshot.Screenshot false false "$shots/$1.png" >/dev/null
}
box_shown() { python3 "$here/x_windows.py" | grep -qx "  Plivona"; }
# Waits up to $3 seconds (10 unless given) for the failure box, takes a
# screenshot $2 of it, checks that it says $4 (the program's error output
# has the box's text) and closes it with its "OK".
failure_box() {
  for _ in $(seq 1 $((${3:-10} * 10))); do box_shown && break; sleep 0.1; done
  box_shown || fail "no box showed ($1): $(windows)"
  sleep 0.3
  screenshot "$2"
  grep -qF "$4" out.log || fail "the box ($1) does not say why: $(cat out.log)"
  local box width height
  box=$(windows | grep -x '[0-9 ]* Plivona')
  read -r _ _ width height _ <<<"$box"
  click_in "$box" $((width - 53)) $((height - 24))
  for _ in $(seq 1 50); do box_shown || return 0; sleep 0.1; done
  fail "the box ($1) did not close: $(windows)"
}
# error.pvo has its 31 lines and marks the slot "$2" alone (and the
# information hotkey too where $3 is "and info": a dialog answers the whole
# set); the report
# window's end (the reason line) goes to screenshot $1, and the window is
# closed with its "Закрыть".
report="PLIVONA V1.1->ERROR->Message"
check_report() {
  wait_file error.pvo || fail "no error.pvo ($1)"
  iconv -f CP1251 -t UTF-8 error.pvo >report.txt
  [ "$(wc -l <report.txt)" = 31 ] || fail "error.pvo ($1) has $(wc -l <report.txt) lines, not 31"
  grep -q "|  $2  |  Глюк !!!" report.txt || fail "error.pvo does not mark $2 ($1): $(cat report.txt)"
  local marks=1
  [ "${3:-}" = "and info" ] && { marks=2; grep -q "^Инициализация: Глюк !!!" report.txt || fail "error.pvo does not mark the information hotkey ($1): $(cat report.txt)"; }
  [ "$(grep -c "Глюк !!!" report.txt)" = $marks ] || fail "error.pvo marks more than $2 ($1): $(cat report.txt)"
  for _ in $(seq 1 50); do python3 "$here/x_windows.py" | grep -qxF "$report" && break; sleep 0.1; done
  python3 "$here/x_windows.py" | grep -qxF "$report" || fail "no report window ($1): $(windows)"
  local window width height
  window=$(windows | grep -F " $report")
  read -r _ _ width height _ <<<"$window"
  for _ in 1 2 3 4 5 6; do click_in "$window" $((width - 8)) $((height - 42)); done
  sleep 0.3
  screenshot "$1"
  click_in "$window" 54 $((height - 18))
  for _ in $(seq 1 50); do python3 "$here/x_windows.py" | grep -qxF "$report" || break; sleep 0.1; done
  python3 "$here/x_windows.py" | grep -qxF "$report" && fail "the report window ($1) did not close"
  rm -f error.pvo
}

new_work_folder
dbus-monitor --session "type='method_call',interface='org.freedesktop.portal.GlobalShortcuts',member='BindShortcuts'" \
  >"$work/bus.log" 2>&1 &
monitor=$!
trap 'kill ${pid:-} $monitor 2>/dev/null; rm -rf "$work"' EXIT
binds() { grep -c 'member=BindShortcuts$' "$work/bus.log"; }
cp "$data/pv11.pvh" .
apps=org.gnome.settings-daemon.global-shortcuts
approved=$apps.application:/org/gnome/settings-daemon/global-shortcuts/org.example.plivona/
media=org.gnome.settings-daemon.plugins.media-keys

# Starts the program with launch 1 on $1+$2 and launch 2 on Ctrl+Alt+K,
# and brings the editor to the front.
start_with() {
  write_config "1=$1" "2=$2" "11=/bin/true" "3=Alt+Ctrl" "4=K" "12=/bin/true"
  QT_QPA_PLATFORM=xcb start_program "$bin"
  show_editor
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
show_editor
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
