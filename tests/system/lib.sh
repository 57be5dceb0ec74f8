# Helpers for the system tests: they run the real program on the display
# that tests/xsession.sh provides.

# In the sanitizer build a memory error still ends the program with a failure
# status, which the tests check; leak checking stays with the unit, widget
# and X11 tests, since the desktop libraries under the real program keep
# allocations of their own until exit.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

fail() {
  echo "FAIL: $*" >&2
  # What the program itself said (a crash shows here).
  if [ -n "${work:-}" ] && [ -s "$work/out.log" ]; then
    echo "-- the program's output (last lines):" >&2
    tail -n 30 "$work/out.log" >&2
  fi
  exit 1
}

# Prints the first visible window whose name matches the regular expression,
# waiting up to $2 seconds (default 10).
wait_window() {
  local pattern=$1 limit=${2:-10} w
  for _ in $(seq 1 $((limit * 10))); do
    w=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -n1)
    if [ -n "$w" ]; then
      echo "$w"
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# Waits until no visible window matches.
wait_no_window() {
  local pattern=$1 limit=${2:-10}
  for _ in $(seq 1 $((limit * 10))); do
    xdotool search --onlyvisible --name "$pattern" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}

# The state the window manager keeps for window $1: Normal, Iconic or
# Withdrawn (no WM_STATE at all once it is hidden).
wm_state() {
  local s
  s=$(xprop -id "$1" WM_STATE 2>/dev/null | awk '/window state:/ {print $3}')
  echo "${s:-Withdrawn}"
}

# Waits up to 5 s for window $1 to reach state $2 (see wm_state).
wait_state() {
  for _ in $(seq 1 50); do
    [ "$(wm_state "$1")" = "$2" ] && return 0
    sleep 0.1
  done
  return 1
}

# Starts a tray host (trayer, as tests/xsession.sh does) on a desktop that had
# none; $tray, its process.  Waits for its panel.
start_tray_host() {
  trayer --edge top --align right --widthtype pixel --width 48 --height 24 --iconspacing 2 \
    >"$work/trayer.log" 2>&1 &
  tray=$!
  for _ in $(seq 1 50); do
    xdotool search --name '^panel$' >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  fail "the tray host did not come"
}

# Prints the tray icons (the windows embedded in the tray host), one per
# line, in the order the host shows them.
tray_icons() {
  local panel
  panel=$(xdotool search --name '^panel$' 2>/dev/null | head -n1)
  [ -n "$panel" ] || fail "no tray host"
  xwininfo -children -id "$panel" 2>/dev/null | awk '/^ +0x/ {print $1}'
}

# Prints the first tray icon that is not among those given, waiting up to 5 s.
new_tray_icon() {
  local icon
  for _ in $(seq 1 50); do
    for icon in $(tray_icons); do
      case " $* " in *" $icon "*) ;; *) echo "$icon"; return 0 ;; esac
    done
    sleep 0.1
  done
  return 1
}

# Clicks button $1 (1 left, 2 middle, 3 right) on a tray icon: the window $2,
# or else the first icon in the tray.
click_tray() {
  local icon=${2:-}
  [ -n "$icon" ] || icon=$(new_tray_icon) || fail "no icon in the tray"
  eval "$(xwininfo -id "$icon" | awk '/Absolute upper-left X/ {print "ix=" $NF} /Absolute upper-left Y/ {print "iy=" $NF} /Width:/ {print "iw=" $NF} /Height:/ {print "ih=" $NF}')"
  xdotool mousemove $((ix + iw / 2)) $((iy + ih / 2)) click "${1:-1}"
}

# A second copy of the program, in its own folder with the same Config.pv,
# finds its combinations held by the first; a right click on its own tray
# icon registers loudly: the error box, then the report window, and
# error.pvo in its folder.  Compares that file with the report the program
# must write, apart from its date and system value.  Usage:
#   expect_error_report START-COMMAND...
# (run in the first copy's folder, with that copy already started).
expect_error_report() {
  local before icon box
  before=$(tray_icons | tr '\n' ' ')
  mkdir "$work/second"
  cp Config.pv pv11.pvh "$work/second/"
  (cd "$work/second" && exec "$@" >"$work/second.log" 2>&1) &
  pid2=$!
  wait_started 2
  icon=$(new_tray_icon $before) || fail "the second copy has no tray icon"
  [ -f "$work/second/error.pvo" ] && fail "the quiet start-up wrote error.pvo"
  click_tray 3 "$icon"
  box=$(wait_window '^  Plivona$' 10) || fail "no error box after the right click"
  shot_window "$box" error-box
  xdotool windowactivate --sync "$box" key --clearmodifiers Return 2>/dev/null
  wait_file "$work/second/error.pvo" || fail "no error.pvo after the failed registration"
  # The file is Windows-1251: "От:" is \xCE\xF2: there.
  LC_ALL=C sed -e '1s/\xCE\xF2:.*\r$/\xCE\xF2:DATE\r/' -e '2s/^System: [0-9]*\r$/System: VERSION\r/' \
    "$work/second/error.pvo" >"$work/error.pvo.masked"
  cmp "$work/error.pvo.masked" "$(dirname "${BASH_SOURCE[0]}")/../support/error-report.pvo" \
    || fail "error.pvo differs from the expected report: $(iconv -f CP1251 -t UTF-8 "$work/second/error.pvo" | cat -A)"
}

# Saves a picture of window $1 (or of the whole screen: root) as
# ${TMPDIR:-/tmp}/plivona-$2.xwd, to look at.
shot_window() {
  local which=(-id "$1")
  [ "$1" = root ] && which=(-root)
  xwd -silent "${which[@]}" >"${TMPDIR:-/tmp}/plivona-$2.xwd" 2>/dev/null || true
}

# Waits up to $2 seconds for process $1 to end.
wait_exit() {
  local pid=$1 limit=${2:-10}
  for _ in $(seq 1 $((limit * 10))); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
  return 1
}

# Writes Config.pv in the current folder: fifty lines, all bindings "Нет",
# then the "line=value" pairs given as arguments; Windows-1251, CR LF.
write_config() {
  local -a lines
  local i
  for i in $(seq 0 49); do lines[$i]="Нет"; done
  lines[0]="Config*Plvn_V1.0*->Start"
  for i in $(seq 11 15) $(seq 28 33); do lines[$i]=""; done
  for i in $(seq 44 48); do lines[$i]="FALSE"; done
  lines[49]="End_Config"
  local pair
  for pair in "$@"; do lines[${pair%%=*}]="${pair#*=}"; done
  for i in $(seq 0 49); do printf '%s\r\n' "${lines[$i]}"; done | iconv -f UTF-8 -t CP1251 > Config.pv
}

# Waits up to $3 seconds (default 10) until file $1 no longer matches the
# copy $2 taken before: "Прописать кнопки" saves Config.pv only once its box
# has been closed, so the file is read after it has changed.  (The program
# replaces the file whole, so a changed file is a complete one.)
wait_file_changed() {
  local limit=${3:-10}
  for _ in $(seq 1 $((limit * 10))); do
    cmp -s "$1" "$2" || return 0
    sleep 0.1
  done
  return 1
}

# Waits up to $2 seconds (10 unless given) for file $1 to be there.  The
# program writes error.pvo, and saves Config.pv, once the box that answers a
# pass has been closed; it replaces a file whole, so one that is there is
# complete.
wait_file() {
  local limit=${2:-10}
  for _ in $(seq 1 $((limit * 10))); do
    [ -f "$1" ] && return 0
    sleep 0.1
  done
  return 1
}

# Brings the editor back from the tray with a left click on the icon ($form1,
# its window), presses "Прописать кнопки", closes the box that answers and
# waits until Config.pv has been saved.
apply_from_tray() {
  local box
  click_tray 1
  form1=$(wait_window '^  Plivona V1\.1 {133}[0-9]' 10) || fail "the editor did not come back from the tray"
  sleep 0.3
  cp Config.pv "$work/config.before"
  # "Прописать кнопки" stands on the bottom panel at (22, 299), 163 x 33.
  click_at "$form1" 100 315
  box=$(wait_window '^  Plivona$' 10) || fail "no box after applying"
  shot_window "$box" apply-box
  xdotool windowactivate --sync "$box" key --clearmodifiers Return
  wait_no_window '^  Plivona$' 10 || fail "the box did not close"
  # The file is saved once the box is closed.
  wait_file_changed Config.pv "$work/config.before" 10 || fail "Config.pv was not saved"
}

# Waits for process $1 (a child of this shell) to end within $2 seconds and
# fails unless it ended cleanly; $3 is its log.
expect_clean_exit() {
  local pid=$1 limit=$2 log=$3 rc
  wait_exit "$pid" "$limit" || fail "the program did not end"
  wait "$pid"
  rc=$?
  [ "$rc" -eq 0 ] || fail "the program ended with status $rc: $(tail -n 40 "$log")"
}

# Waits until the program's message loop runs, which is after its start-up
# work: the first clock tick names the editor window.  $1 is how many such
# windows (copies of the program) to wait for.
wait_started() {
  local copies=${1:-1}
  for _ in $(seq 1 200); do
    [ "$(xdotool search --name '^  Plivona V1\.1' 2>/dev/null | wc -l)" -ge "$copies" ] && return 0
    sleep 0.1
  done
  fail "the program did not start within 20 s"
}

# Clicks with the left button at client position ($2, $3) of window $1.
click_at() {
  xdotool mousemove --window "$1" "$2" "$3"
  sleep 0.2
  xdotool click 1
}

# Clicks into the field at client position ($2, $3) of window $1 and waits
# until the program's keyboard focus is in it: the window manager holds a
# click for a moment while keys pressed meanwhile go straight on, so keys
# meant for the field wait for this.  Reads the focus over the accessibility
# bus: a private session bus (dbus-run-session) and the program started with
# QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1.
click_into_field() {
  local fx fy
  click_at "$1" "$2" "$3"
  eval "$(xwininfo -id "$1" | awk '/Absolute upper-left X/ {print "fx=" $NF} /Absolute upper-left Y/ {print "fy=" $NF}')"
  /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/atspi_focus.py" Plivona $((fx + $2)) $((fy + $3)) 10
}

# Presses a key in window $1 until process $2 ends (at most three times).
key_until_exit() {
  local win=$1 pid=$2 key=$3
  for _ in 1 2 3; do
    xdotool windowactivate --sync "$win" 2>/dev/null
    xdotool key --clearmodifiers "$key"
    wait_exit "$pid" 5 && return 0
  done
  return 1
}

# Makes a fresh working folder $work, changes into it, and at exit ends the
# programs started from it ($pid, $pid2) and the tray host a test started
# ($tray), and removes it.
new_work_folder() {
  work=$(mktemp -d)
  cd "$work" || exit 1
  trap 'kill ${pid:-} ${pid2:-} ${tray:-} 2>/dev/null; rm -rf "$work"' EXIT
}

# The process that owns bus name $1 on the session bus.
owner_pid() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.GetConnectionUnixProcessID string:"$1" 2>/dev/null | awk '/uint32/ {print $2}'
}

# Records the session bus's messages that match the rules $1... in
# $bus_log, until the test ends, which also ends what new_work_folder ends
# and a first copy of the program ($first).
watch_bus() {
  bus_log=$work/bus.log
  dbus-monitor --session "$@" >"$bus_log" 2>&1 &
  monitor=$!
  trap 'kill ${pid:-} ${pid2:-} ${first:-} ${tray:-} $monitor 2>/dev/null; rm -rf "$work"' EXIT
}

# A fresh working folder (new_work_folder) with the program's help file,
# pv11.pvh, from the data folder $data.
new_test_folder() {
  new_work_folder
  cp "$data/pv11.pvh" .
}

# Writes the script $1 for a binding to start: each run adds the line
# "started" to $work/marker.
write_marker_script() {
  printf '#!/bin/sh\necho started >>"%s/marker"\n' "$work" >"$1"
  chmod +x "$1"
}

# Waits up to $2 seconds (5 unless given) for $work/marker to have $1 lines
# (1 unless given).
wait_marker() {
  local lines=${1:-1} limit=${2:-5}
  for _ in $(seq 1 $((limit * 10))); do
    [ -f "$work/marker" ] && [ "$(wc -l <"$work/marker")" -ge "$lines" ] && return 0
    sleep 0.1
  done
  return 1
}

# Waits until the program runs (wait_started) and its splash has gone.
wait_past_splash() {
  wait_started 1
  wait_no_window '^Form2$' 10 || fail "the splash stayed"
}

# After the splash, sets $form1 to the editor's window and waits for it to
# be in state $1 (see wm_state); $2 says where it should be, for the
# failure.
editor_after_splash() {
  wait_past_splash
  form1=$(xdotool search --name '^  Plivona V1\.1' | head -n1)
  wait_state "$form1" "$1" || fail "the editor is $(wm_state "$form1") after the splash, not $2"
}

# Runs the test again on a private session bus of its own (dbus-run-session),
# unless it runs on one already.  Call with the test's arguments, "$@".
on_private_bus() {
  if [ -z "${PLIVONA_PRIVATE_BUS:-}" ]; then
    PLIVONA_PRIVATE_BUS=1 exec dbus-run-session -- bash "$0" "$@"
  fi
}

# Starts the program $1 in the background; $pid, its output in $work/out.log.
start_program() {
  "$1" >"$work/out.log" 2>&1 &
  pid=$!
}

# Window $1 has a fixed frame ($2 names it): the window manager is told that
# its smallest and largest sizes are its size (WM_NORMAL_HINTS), offers
# neither resizing nor maximising (_NET_WM_ALLOWED_ACTIONS), and a double
# click on its title bar, which maximises a window under openbox, leaves it
# as it was.  Prints its size, "WIDTHxHEIGHT".
expect_fixed_frame() {
  local win=$1 what=$2 hints actions before after x y
  geometry() { xwininfo -id "$win" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}'; }
  before=$(geometry)
  read -r x y w h <<<"$before"
  hints=$(xprop -id "$win" WM_NORMAL_HINTS)
  grep -q "program specified minimum size: $w by $h\$" <<<"$hints" \
    || fail "$what ($w x $h) can be made smaller: $hints"
  grep -q "program specified maximum size: $w by $h\$" <<<"$hints" \
    || fail "$what ($w x $h) can be made larger: $hints"
  actions=$(xprop -id "$win" _NET_WM_ALLOWED_ACTIONS)
  grep -qE '_NET_WM_ACTION_(MAXIMIZE|RESIZE)' <<<"$actions" \
    && fail "the window manager offers to resize or maximise $what: $actions"
  # The title bar stands just above the window's top edge.
  xdotool mousemove $((x + w / 2)) $((y - 6)) click --repeat 2 --delay 80 1
  sleep 0.5
  after=$(geometry)
  [ "$after" = "$before" ] || fail "a double click on the title bar of $what changed it from [$before] to [$after]"
  xprop -id "$win" _NET_WM_STATE | grep -q MAXIMIZED && fail "$what was maximised"
  echo "${w}x$h"
}
