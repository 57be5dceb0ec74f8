#!/usr/bin/env bash
# "Обзор" with a real keyboard: a program's path typed into the file name
# while the name suggestions show under it, then Enter.  The path goes into
# the slot's field, no suggestion list stays on the screen over the editor,
# and the next click on "Обзор" opens the dialog again.  The texts of the
# windows are read as a screen reader reads them (AT-SPI), on a private
# session bus.
set -u
bin=$1 data=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
on_private_bus "$@"
dialog_name='^Выбор программы$'
editor_name='^  Plivona V1\.1 {133}[0-9]'

# Waits up to $3 seconds until the program's first showing window named like
# $1 shows the text $2 in a label or field; prints what it shows otherwise.
wait_text() {
  local texts end=$((SECONDS + $3))
  while :; do
    texts=$(/usr/bin/python3 "$here/atspi_texts.py" Plivona "$1" 5 2>/dev/null)
    grep -qxF -- "$2" <<<"$texts" && return 0
    [ "$SECONDS" -ge "$end" ] && { printf '%s\n' "$texts"; return 1; }
    sleep 0.2
  done
}

# The program's popups on the screen (mapped override-redirect top-level
# windows, as the name suggestions are), one "WxH+X+Y" a line.
shown_popups() {
  local w info
  for w in $(xwininfo -root -children | awk '/\("plivona" / {print $1}'); do
    info=$(xwininfo -id "$w" 2>/dev/null) || continue
    grep -q 'Map State: IsViewable' <<<"$info" || continue
    grep -q 'Override Redirect State: yes' <<<"$info" || continue
    awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
         /Width:/ {w=$NF} /Height:/ {h=$NF} END {print w "x" h "+" x "+" y}' <<<"$info"
  done
}

# Types $1 into the dialog's file name, key by key, until the field shows it
# (a letter lost on the way: select all and type again).
type_file_name() {
  local attempt
  for attempt in 1 2 3; do
    xdotool key --clearmodifiers ctrl+a
    xdotool type --clearmodifiers --delay 60 -- "$1"
    wait_text "$dialog_name" "$1" 5 >"$work/typed.txt" && return 0
    echo "attempt $attempt: the file name shows $(grep -F / "$work/typed.txt")" >&2
  done
  return 1
}

new_test_folder
mkdir "$work/tools"
printf '#!/bin/sh\n' >"$work/tools/runme"
chmod +x "$work/tools/runme"
chosen=$work/tools/runme
write_config
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 start_program "$bin"
wait_past_splash
sleep 0.3
click_tray 1
form1=$(wait_window "$editor_name" 10) || fail "the editor did not come back from the tray"
sleep 0.3
# The tab "Запуск программ", then "Обзор" of its first row at (651, 30) on
# the page, which starts about 26 pixels below the top of the client area.
# The editor just came back: under load the window manager may still hold
# the first click, so this first opening may take a second try.
for _ in 1 2 3; do
  click_at "$form1" 65 13
  click_at "$form1" 685 67
  dialog=$(wait_window "$dialog_name" 5) && break
done
[ -n "$dialog" ] || fail "the file dialog did not open"
xdotool mousemove 5 1000 # off the dialog: no tool tip comes up
xdotool windowactivate --sync "$dialog" 2>/dev/null
type_file_name "$chosen" || fail "the file name did not take the typed path"

popups=""
for _ in $(seq 1 50); do
  popups=$(shown_popups)
  [ -n "$popups" ] && break
  sleep 0.1
done
[ -n "$popups" ] || fail "no name suggestions showed under the file name"
shot_window root browse-suggestions

xdotool key --clearmodifiers Return
wait_no_window "$dialog_name" 10 || fail "Enter did not close the file dialog"
wait_text "$editor_name" "$chosen" 10 >"$work/editor.txt" \
  || fail "the path did not reach the field; the editor shows: $(tr '\n' '|' <"$work/editor.txt")"
for _ in $(seq 1 30); do
  popups=$(shown_popups)
  [ -z "$popups" ] && break
  sleep 0.1
done
shot_window root browse-after-enter
[ -z "$popups" ] || fail "a popup stayed on the screen after the dialog closed: $popups"

click_at "$form1" 685 67
dialog=$(wait_window "$dialog_name" 10) || fail "the next click on \"Обзор\" opened nothing"
xdotool windowactivate --sync "$dialog" key --clearmodifiers Escape 2>/dev/null
wait_no_window "$dialog_name" 10 || fail "Escape did not close the file dialog"
wait_text "$editor_name" "$chosen" 5 >/dev/null || fail "cancelling the dialog changed the field"

# "Выход" stands on the bottom panel at (616, 299), 137 x 33.
click_at "$form1" 684 315
expect_clean_exit "$pid" 10 "$work/out.log"
echo "PASS"
