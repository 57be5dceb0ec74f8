# Helpers of the sway tests (run by tests/wayland/sway/session.sh), beside the
# X11 system tests' own (tests/system/lib.sh) and the focus window's
# (tests/wayland/focus_window.sh).  $tools is the folder of virtual_keys and
# focus_window.
. "$(dirname "${BASH_SOURCE[0]}")/../../system/lib.sh"
. "$(dirname "${BASH_SOURCE[0]}")/../focus_window.sh"

# The evdev codes of the keys the tests press.
CTRL=29 ALT=56 SHIFT=42 RETURN=28 KEY_K=37 KEY_L=38 KEY_D=32 KEY_S=31

# The session's keyboard: one virtual keyboard for the whole test, with the
# session's keymap ($keymap).
press() {
  local answer
  if [ -z "${KEYS_PID:-}" ]; then
    coproc KEYS { "$tools/virtual_keys" "$keymap"; }
  fi
  echo "$*" >&"${KEYS[1]}"
  read -r -t 10 answer <&"${KEYS[0]}" && [ "$answer" = ok ] || fail "the session's keyboard did not answer"
}

# The name of the window sway gives the focus now: sway lists a node's
# focus before its name, and only one node has it.
focused_window() {
  swaymsg -t get_tree | tr -d '\n' | grep -o '"focused": true.*' | grep -o '"name": "[^"]*"' | head -n1 |
    sed 's/^"name": "\(.*\)"$/\1/'
}

# Starts the focus window (focus_window.sh) and waits until sway gives it
# the focus.
start_focus_window() {
  open_focus_window
}

# Gives the focus back to the focus window.
refocus() {
  swaymsg '[title="^Plivona test focus$"] focus' >/dev/null
  wait_focus_window_active 5 || fail "the focus window did not get the focus back"
}

# Adds the program's file of lines $1 to sway's config and reloads it.
include_in_sway() {
  echo "include $1" >>"$SWAY_CONFIG"
  swaymsg reload >/dev/null || fail "sway did not reload its config: $(tail -n 5 /tmp/sway.log)"
}

# Saves a picture of the whole screen as $tools/shots/plivona-$1.png, to look
# at (in the build folder: the session's /tmp is its own).
shot_screen() {
  mkdir -p "$tools/shots" && grim "$tools/shots/plivona-$1.png" 2>/dev/null || true
}

# Waits up to $1 s for the file of lines (plivona-sway.conf) in the work
# folder.
wait_lines_file() {
  for _ in $(seq 1 $((${1:-10} * 10))); do
    [ -s plivona-sway.conf ] && return 0
    sleep 0.1
  done
  return 1
}

# Clicks with the left button at client position ($2, $3) of X11 window $1
# through sway's own pointer (sway's seat cursor; XTest's clicks do not
# reach XWayland's windows here).
sway_click() {
  local fx fy
  eval "$(xwininfo -id "$1" | awk '/Absolute upper-left X/ {print "fx=" $NF} /Absolute upper-left Y/ {print "fy=" $NF}')"
  swaymsg "seat seat0 cursor set $((fx + $2)) $((fy + $3))" >/dev/null
  sleep 0.2
  swaymsg "seat seat0 cursor press button1" >/dev/null
  swaymsg "seat seat0 cursor release button1" >/dev/null
}
