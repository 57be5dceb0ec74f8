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

# Waits until the splash has gone and the editor is there (on the screen or
# minimised).
wait_editor() {
  for _ in $(seq 1 100); do
    [ "$(shell_eval 'global.display.list_all_windows().some(w => w.get_title().includes("Plivona V1.1")) && !global.display.list_all_windows().some(w => w.get_title() == "Form2")')" = true ] && return 0
    sleep 0.1
  done
  fail "the editor did not show: $(windows)"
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

# The application's shortcuts approved, as GNOME's approval dialog stores
# them, so that no dialog asks: Ctrl+Alt+K and the information hotkey.
approve() {
  gsettings set org.gnome.settings-daemon.global-shortcuts applications "['org.example.plivona']"
  gsettings set org.gnome.settings-daemon.global-shortcuts.application:/org/gnome/settings-daemon/global-shortcuts/org.example.plivona/ \
    shortcuts "[('hotkey-CTRL+ALT+K', {'shortcuts': <['<Control><Alt>k']>, 'description': <'Запуск программ, индекс 1'>}),
      ('hotkey-CTRL+ALT+SHIFT+Return', {'shortcuts': <['<Shift><Control><Alt>Return']>, 'description': <'Информация'>})]"
}
# Evdev key codes.
ctrl_alt_k=29+56+37 escape=1 shift=42 alt_f4=56+62 super_h=125+35
# Presses Ctrl+Alt+K until file $1 shows up, $2 times (default 20, about
# 10 s: the pass binds a moment after the program starts).
fires() {
  for _ in $(seq 1 "${2:-20}"); do
    python3 "$here/press_keys.py" $ctrl_alt_k
    for _ in 1 2 3 4 5; do [ -s "$1" ] && return 0; sleep 0.1; done
  done
  return 1
}
screenshot() {
  gdbus call --session --dest org.gnome.Shell.Screenshot --object-path /org/gnome/Shell/Screenshot \
    --method org.gnome.Shell.Screenshot.Screenshot false false "$shots/$1.png" >/dev/null
}
