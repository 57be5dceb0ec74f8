# Helpers of the GNOME tests that handle the editor's window (run by
# tests/wayland/gnome/session.sh), beside the system tests' own
# (tests/system/lib.sh).  The shell answers for the windows (its unsafe
# mode's Eval); Mutter's remote-desktop pointer and keyboard are the user's.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/../../system/lib.sh"

shell_eval() {
  gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell \
    --method org.gnome.Shell.Eval "$1" 2>/dev/null | sed "s/^(true, '//; s/')\$//; s/^\"//; s/\"\$//"
}
# The shell's windows on the screen (not minimised), from the bottom of the
# stack to its top, one a line: "x y width height title" (the client area
# of an X11 window, the frame of a Wayland one, which draws its own).
windows() {
  shell_eval 'global.display.sort_windows_by_stacking(global.display.list_all_windows()).filter(w => !w.minimized).map(w => { const r = w.get_client_type() == 1 ? w.frame_rect_to_client_rect(w.get_frame_rect()) : w.get_frame_rect(); return [r.x, r.y, r.width, r.height, w.get_title().trim()].join(" "); }).join("|")' | tr '|' '\n'
}
# The editor's line in windows, while it is on the screen.
editor() { windows | grep " Plivona V1\.1 "; }
# The editor as the shell's JavaScript names it.
editor_js='global.display.list_all_windows().find(w => w.get_title().includes("Plivona V1.1"))'
editor_minimised() { [ "$(shell_eval "$editor_js.minimized")" = true ]; }
# Waits up to 5 s for the editor to be minimised.
wait_minimised() {
  for _ in $(seq 1 50); do editor_minimised && return 0; sleep 0.1; done
  return 1
}

# The program's buttons lie this far right and down in the line editor
# gives: nothing on XWayland, where Mutter draws the frame around the
# client area; on Qt's Wayland plugin Qt draws the frame itself, within the
# window.  Set by use_platform.
dx=0 dy=0
use_platform() {
  platform=$1
  case $platform in
    xcb) dx=0 dy=0 ;;
    wayland) dx=1 dy=39 ;;
  esac
}

# Clicks at ($2, $3) of the window whose line is $1, and presses the keys
# $4... (evdev codes joined by '+') after the click, in one go.
click_in() {
  local x y line=$1 cx=$2 cy=$3
  shift 3
  read -r x y _ <<<"$line"
  python3 "$here/press_keys.py" "click:$((x + cx)),$((y + cy))" "$@"
}
# Clicks at ($1, $2) of the editor's client area on the platform in use.
click_editor() {
  local cx=$1 cy=$2
  shift 2
  click_in "$(editor)" $((cx + dx)) $((cy + dy)) "$@"
}

# Whether the splash has gone and the editor is there (on the screen or
# minimised).
editor_ready() {
  [ "$(shell_eval 'global.display.list_all_windows().some(w => w.get_title().includes("Plivona V1.1")) && !global.display.list_all_windows().some(w => w.get_title() == "Form2")')" = true ]
}
# Waits up to 10 s until editor_ready; tells whether it came.
editor_came() {
  for _ in $(seq 1 100); do editor_ready && return 0; sleep 0.1; done
  return 1
}
# Waits until the splash has gone and the editor is there.
wait_editor() {
  editor_came || fail "the editor did not show: $(windows)"
}
# The editor, waiting minimised (after the splash, or sent there), comes to
# the front, as from the overview.
show_editor() {
  wait_editor
  wait_minimised || fail "the editor is not minimised: $(windows)"
  for i in $(seq 0 49); do
    # Asked again each second: a window still being mapped may miss it.
    [ $((i % 10)) = 0 ] && shell_eval "$editor_js.activate(global.get_current_time())" >/dev/null
    windows | tail -n1 | grep -q " Plivona V1\.1 " && break
    sleep 0.1
  done
  windows | tail -n1 | grep -q " Plivona V1\.1 " || fail "the editor did not come to the front: $(windows)"
  # A window just shown takes clicks once it has drawn itself.
  sleep 0.5
}
# The editor, minimised or not, comes to the front within 5 s.  It waits
# for the splash to go first: a splash still up after 10 s fails the test,
# or with "soft" it is asked all the same.  Asked again each second: the
# editor the splash has just left may still be on its way to the taskbar,
# and a window minimised after the ask stays there.
raise_editor() {
  if [ "${1:-}" = soft ]; then editor_came; else wait_editor; fi
  for i in $(seq 0 49); do
    [ $((i % 10)) = 0 ] && shell_eval "$editor_js.activate(global.get_current_time())" >/dev/null
    windows | tail -n1 | grep -q " Plivona V1\.1 " && return 0
    sleep 0.1
  done
  fail "the editor did not come to the front: $(windows)"
}
# The editor's buttons, on its bottom panel: "Прописать кнопки" at
# (22, 299), "Отключить кнопки" at (225, 300), "Выход" at (616, 300).
apply_button() { click_editor 103 315; }
release_button() { click_editor 309 316; }
exit_button() { click_editor 684 316; }

# The application's approved shortcuts, as GNOME's approval dialog stores
# them: (shortcut id, {GTK accelerators, description}); the arguments are
# triples of a shortcut id, its accelerator and its description.  The
# information hotkey is always approved.
approve_shortcuts() {
  local list=""
  while [ $# -gt 0 ]; do
    list="$list('hotkey-$1', {'shortcuts': <['$2']>, 'description': <'$3'>}), "
    shift 3
  done
  list="$list('hotkey-CTRL+ALT+SHIFT+Return', {'shortcuts': <['<Shift><Control><Alt>Return']>, 'description': <'Информация'>})"
  gsettings set org.gnome.settings-daemon.global-shortcuts applications "['org.example.plivona']"
  gsettings set org.gnome.settings-daemon.global-shortcuts.application:/org/gnome/settings-daemon/global-shortcuts/org.example.plivona/ \
    shortcuts "[$list]"
}
# The application's shortcuts approved, so that no dialog asks: Ctrl+Alt+K
# (on $1, <Control><Alt>k unless given) and the information hotkey.
approve() {
  approve_shortcuts CTRL+ALT+K "${1:-<Control><Alt>k}" "Запуск программ, индекс 1"
}
# Evdev key codes.
ctrl_alt_k=29+56+37 escape=1 shift=42 alt_f4=56+62 super_h=125+35
# Presses combination $1 until file $2 shows up, $3 times (default 20, about
# 10 s: the pass binds a moment after the program starts), looking for it
# $4 tenths of a second after each press (default 5).
press_until() {
  for _ in $(seq 1 "${3:-20}"); do
    python3 "$here/press_keys.py" "$1"
    for _ in $(seq 1 "${4:-5}"); do [ -s "$2" ] && return 0; sleep 0.1; done
  done
  return 1
}
# Presses Ctrl+Alt+K until file $1 shows up, $2 times (default 20).
fires() { press_until $ctrl_alt_k "$1" "${2:-20}"; }

# How many calls of method $1 the bus log (watch_bus) has.
calls() { grep -c "member=$1\$" "$bus_log"; }
binds() { calls BindShortcuts; }

# A fresh working folder with the program's help file (new_test_folder),
# and $shots, the folder named $1 beside the program, for the screenshots.
new_gnome_test() {
  shots=$(dirname "$bin")/$1
  mkdir -p "$shots"
  new_test_folder
}
screenshot() {
  gdbus call --session --dest org.gnome.Shell.Screenshot --object-path /org/gnome/Shell/Screenshot \
    --method org.gnome.Shell.Screenshot.Screenshot false false "$shots/$1.png" >/dev/null
}

# GNOME's approval dialog ("Add Keyboard Shortcuts").
dialog_title="Add Keyboard Shortcuts"
dialog() { windows | grep " $dialog_title\$"; }
dialogs() { windows | grep -c " $dialog_title\$"; }
# Waits for the dialog on the screen: listed, and drawn (a loaded session
# lists it at 0x0 for a while before its first frame).
wait_dialog() {
  for _ in $(seq 1 100); do dialog | awk '$3 > 0 && $4 > 0' | grep -q . && return 0; sleep 0.1; done
  return 1
}
wait_no_dialog() {
  for _ in $(seq 1 30); do [ "$(dialogs)" = 0 ] && return 0; sleep 0.1; done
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

# The program's box ("  Plivona") on XWayland.
box_shown() { python3 "$here/x_windows.py" | grep -qx "  Plivona"; }
no_box() { ! box_shown; }
# Waits up to $1 seconds for the box.
wait_box_shown() {
  for _ in $(seq 1 $(($1 * 10))); do box_shown && break; sleep 0.1; done
  box_shown
}
# Closes the box with its "OK", at its bottom right ($1 names it).
box_ok() {
  local box width height
  box=$(windows | grep -x '[0-9 ]* Plivona')
  read -r _ _ width height _ <<<"$box"
  click_in "$box" $((width - 53)) $((height - 24))
  for _ in $(seq 1 50); do box_shown || return 0; sleep 0.1; done
  [ -n "${shots:-}" ] && screenshot box
  fail "the box ($1) did not close: $(windows)"
}
# Waits up to 10 s for the box, takes a screenshot of it named $2 where
# given, and closes it.
close_box() {
  wait_box_shown 10 || fail "no box showed ($1): $(windows)"
  [ -n "${2:-}" ] && { sleep 0.3; screenshot "$2"; }
  box_ok "$1"
}

# The report window of a failed pass.
report="PLIVONA V1.1->ERROR->Message"
# error.pvo marks the slot "$2" alone (and the information hotkey too where
# $3 is "and info": a dialog answers the whole set), and has $report_lines
# lines where that is set; the report window's end (the reason line) goes
# to screenshot $1, and the window is closed with its "Закрыть".
check_report() {
  wait_file error.pvo || fail "no error.pvo ($1)"
  iconv -f CP1251 -t UTF-8 error.pvo >report.txt
  [ -z "${report_lines:-}" ] || [ "$(wc -l <report.txt)" = "$report_lines" ] ||
    fail "error.pvo ($1) has $(wc -l <report.txt) lines, not $report_lines"
  grep -q "|  $2  |  Глюк !!!" report.txt || fail "error.pvo does not mark $2 ($1): $(cat report.txt)"
  local marks=1
  [ "${3:-}" = "and info" ] && { marks=2; grep -q "^Инициализация: Глюк !!!" report.txt || fail "error.pvo does not mark the information hotkey ($1): $(cat report.txt)"; }
  [ "$(grep -c "Глюк !!!" report.txt)" = $marks ] || fail "error.pvo marks more than $2 ($1): $(cat report.txt)"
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
