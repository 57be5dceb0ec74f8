# Helpers for the tests in the X11 desktop sessions (tests/desktops/session.sh):
# those of the system tests, and the program's icon on the desktop's panel,
# where the StatusNotifier host draws it (no window of the program's own).

. "$(dirname "${BASH_SOURCE[0]}")/../system/lib.sh"
desktops_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# The tests of one desktop run side by side: each names its pictures.
shots_prefix=$PLIVONA_SHOTS/$PLIVONA_DESKTOP-$(basename "$0" .sh)

# Saves a picture of the whole screen as $shots_prefix-$1.png (and the .xwd
# it was made from, for tray_icon.py), to look at.
# The screen is read in one GetImage of the root (screen_xwd.py), which needs
# Python's ctypes; a tree whose Python has none (MATE's) gets xwd's picture,
# which may show a window over another of the program's without its inside.
if python3 -c 'import ctypes' 2>/dev/null; then screen_exact=1; else screen_exact=0; fi
# Writes a picture of the whole screen, in xwd's format, to $1.
screen_picture() {
  if [ "$screen_exact" = 1 ]; then
    python3 "$desktops_dir/../support/screen_xwd.py" "$1" 2>/dev/null
  else
    xwd -silent -root >"$1" 2>/dev/null
  fi
}
shot() {
  local base=$shots_prefix-$1 attempt
  # The server now and then fails to give a busy screen: again, then.
  for attempt in 1 2 3; do
    screen_picture "$base.xwd" && break
    [ "$attempt" = 3 ] && return 1
    sleep 0.3
  done
  python3 "$desktops_dir/../support/xwd2png.py" "$base.xwd" "$base.png" 2>/dev/null || true
}

# Takes the picture of the screen before the program starts, for
# wait_tray_icon to compare with.
before_program() {
  shot before || fail "no picture of the screen"
}

# Waits up to $1 seconds (default 20) for the program's icon on the panel;
# sets icon_x and icon_y, its centre on the screen.
wait_tray_icon() {
  local limit=${1:-20} end found
  end=$((SECONDS + limit))
  while [ "$SECONDS" -lt "$end" ]; do
    shot icon || fail "no picture of the screen"
    found=$(python3 "$desktops_dir/tray_icon.py" "$shots_prefix-before.xwd" "$shots_prefix-icon.xwd")
    if [ -n "$found" ]; then
      read -r icon_x icon_y <<<"$found"
      return 0
    fi
    sleep 0.5
  done
  return 1
}

# Clicks button $1 on the icon wait_tray_icon found, as a user does: the
# pointer moves there, the button goes down and comes up.
click_icon() {
  xdotool mousemove "$icon_x" "$icon_y"
  sleep 0.3
  xdotool click "$1"
}

# Whether the desktop's tray host is on the session bus (a StatusNotifier
# host registered with the panel's watcher): the program's icon goes there.
sni_host() {
  dbus-send --session --print-reply --dest=org.kde.StatusNotifierWatcher /StatusNotifierWatcher \
    org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierWatcher \
    string:IsStatusNotifierHostRegistered 2>/dev/null | grep -q 'boolean true'
}

# Closes a box of the program ('^  Plivona$') with Return.
close_box() {
  local box
  box=$(wait_window '^  Plivona$' "${1:-10}") || return 1
  xdotool windowactivate --sync "$box" key --clearmodifiers Return
  wait_no_window '^  Plivona$' 10
}

# Waits up to $1 seconds for the command $2... to succeed.
wait_for() {
  local end=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.2
  done
}

# A left click on the icon brings the editor back (its picture kept as
# "editor"), and Escape there ends the program cleanly.
left_click_brings_editor() {
  click_icon 1
  form1=$(wait_window '^  Plivona V1\.1 {133}[0-9]' 10) || fail "the left click did not bring the editor back"
  shot editor
  key_until_exit "$form1" "$pid" Escape || fail "Escape did not end the program"
  expect_clean_exit "$pid" 10 "$work/out.log"
}
