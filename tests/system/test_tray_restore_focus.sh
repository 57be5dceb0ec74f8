#!/usr/bin/env bash
# A left click on the tray icon while the editor is shown, but behind
# another program's window that has the focus, brings the editor in front
# and gives it the focus.
set -u
bin=$1 data=$2
. "$(dirname "$0")/lib.sh"
new_work_folder
trap 'kill ${pid:-} ${other:-} 2>/dev/null; rm -rf "$work"' EXIT
cp "$data/pv11.pvh" .
write_config
start_program "$bin"

# Waits until window $1 is the active one.
wait_active() {
  for _ in $(seq 1 50); do
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ] && return 0
    sleep 0.1
  done
  return 1
}
# Whether window $1 stands above window $2 in the window manager's stacking
# (bottom first).
above() {
  local order
  order=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/^[^#]*# //' | tr ',' '\n' \
    | while read -r w; do printf '%d\n' "$w"; done | grep -nxE "$1|$2" | cut -d: -f2 | tr '\n' ' ')
  [ "$order" = "$2 $1 " ]
}

wait_past_splash
sleep 0.3
click_tray 1
form1=$(wait_window '^  Plivona V1\.1 {133}[0-9]' 10) || fail "the editor did not come back from the tray"
wait_active "$form1" || fail "the editor did not become the active window"

# Another program's window over the whole screen takes the focus.
xlogo -geometry 1200x900+20+40 2>/dev/null &
other=$!
cover=$(wait_window '^xlogo$' 10) || fail "no other window"
xdotool windowactivate --sync "$cover" 2>/dev/null
wait_active "$cover" || fail "the other window did not take the focus"
above "$cover" "$form1" || fail "the other window is not above the editor"
xdotool search --onlyvisible --name '^  Plivona V1\.1' >/dev/null || fail "the editor is no longer shown"

click_tray 1
wait_active "$form1" || fail "a left click on the tray icon did not give the editor the focus (active: $(xdotool getactivewindow getwindowname 2>/dev/null))"
above "$form1" "$cover" || fail "the editor did not come in front of the other window"
shot_window root tray-restore-focus

# "Выход" stands on the bottom panel at (616, 299), 137 x 33.
click_at "$form1" 684 315
expect_clean_exit "$pid" 10 "$work/out.log"
echo "PASS"
