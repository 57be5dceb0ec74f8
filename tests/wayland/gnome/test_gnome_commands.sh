#!/usr/bin/env bash
# The standard commands on a GNOME 48 Wayland session (run by
# tests/wayland/gnome/session.sh), with real key presses (Mutter's
# remote-desktop keyboard):
# - the screen saver hotkey asks GNOME Shell's own screen saver
#   (org.gnome.ScreenSaver; GNOME answers the freedesktop one with
#   NotSupported), on Qt's Wayland plugin and on XWayland; this session has
#   no logind, so the shell runs no screen shield there and the program
#   tells the user that the saver did not start (its box, seen on XWayland);
# - GNOME offers programs no way to switch the keyboard layout or to show the
#   desktop: those hotkeys tell the user so in a box (seen on XWayland).
# The session holds GNOME's approval of the shortcuts already.
set -u
bin=$1 data=$2
. "$(cd "$(dirname "$0")" && pwd)/lib.sh"

# The application's shortcuts approved (approve_shortcuts); the arguments
# are pairs of a trigger and its description.
approve_commands() {
  local args=()
  while [ $# -gt 0 ]; do
    args+=("$1" "$(gnome_trigger "$1")" "$2")
    shift 2
  done
  approve_shortcuts "${args[@]}"
}
# CTRL+ALT+S -> <Control><Alt>s
gnome_trigger() {
  local id=$1 out=""
  case $id in *CTRL+*) out="$out<Control>" ;; esac
  case $id in *ALT+*) out="$out<Alt>" ;; esac
  echo "$out$(echo "${id##*+}" | tr 'A-Z' 'a-z')"
}
press_keys() { python3 "$here/press_keys.py" "$@"; }
asked() { grep -c 'interface=org.gnome.ScreenSaver; member=SetActive$' "$bus_log"; }
# Waits up to $2 s for a mapped X11 window named exactly $1.
wait_x_window() {
  for _ in $(seq 1 $((${2:-10} * 10))); do
    python3 "$here/x_windows.py" | grep -qx -- "$1" && return 0
    sleep 0.1
  done
  return 1
}
# Evdev key codes.
ctrl_alt_s=29+56+31 ctrl_alt_l=29+56+38 ctrl_alt_d=29+56+32 enter=28

new_work_folder
watch_bus "type='method_call',member='SetActive'"
# Waits until a box of the program ("  Plivona") shows.
wait_box() {
  wait_x_window "  Plivona" 10 && return 0
  echo "X11 windows: $(python3 "$here/x_windows.py" | tr "\n" "|")" >&2
  return 1
}
cp "$data/pv11.pvh" .
# The screen saver: Ctrl+Alt+S; the layout: Ctrl+Alt+L; "Свернуть все": Ctrl+Alt+D.
write_config "35=Alt+Ctrl" "40=S" "45=TRUE" "34=Alt+Ctrl" "39=L" "44=TRUE" "37=Alt+Ctrl" "42=D" "47=TRUE"
approve_commands CTRL+ALT+S "Стандартные команды, индекс 2" CTRL+ALT+L "Стандартные команды, индекс 1" \
  CTRL+ALT+D "Стандартные команды, индекс 4"

for platform in wayland xcb; do
  before=$(asked)
  QT_QPA_PLATFORM=$platform start_program "$bin"
  for _ in $(seq 1 20); do
    press_keys $ctrl_alt_s
    for _ in $(seq 1 10); do [ "$(asked)" -gt "$before" ] && break 2; sleep 0.1; done
  done
  [ "$(asked)" -gt "$before" ] || fail "($platform) the screen saver hotkey did not ask GNOME's screen saver: $(cat "$bus_log")"
  grep -q 'interface=org.freedesktop.ScreenSaver' "$bus_log" &&
    fail "($platform) the screen saver hotkey asked the freedesktop service, which GNOME does not support"
  # No screen shield runs here: the user is told (GNOME shows the box
  # behind the focused window, so each box ends with its program).
  [ "$platform" = xcb ] && { wait_box || fail "no box told that the screen saver did not start"; }
  kill "$pid"; wait_exit "$pid" 10 || fail "($platform) the program did not end"
done

# The layout switch and "Свернуть все": GNOME does not allow them, and the
# press says so.
for keys in $ctrl_alt_l $ctrl_alt_d; do
  QT_QPA_PLATFORM=xcb start_program "$bin"
  for _ in $(seq 1 20); do
    press_keys $keys
    wait_x_window "  Plivona" 1 && break
  done
  wait_box || fail "the hotkey $keys did not tell that GNOME does not allow its command"
  kill "$pid"; wait_exit "$pid" 10 || fail "the program did not end"
done
echo "PASS"
