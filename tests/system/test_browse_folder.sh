#!/usr/bin/env bash
# "Обзор" with real clicks: the dialog opens where the row's field points
# (the folder of its program, that program's name in the file name), and
# for an empty row at first in the programs' folder, not in Plivona's
# working folder.  Widened, it shows its kinds and dates whole (a picture
# of it is kept as ${TMPDIR:-/tmp}/plivona-browse-folder.png to look at).
# The dialog's texts are read as a screen reader reads them (AT-SPI), on a
# private session bus.
set -u
bin=$1 data=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
on_private_bus "$@"
dialog_name='^Выбор программы$'

# Waits up to $2 seconds until the dialog shows the folder $1 in its "look
# in" list; prints what it shows otherwise.
wait_folder() {
  local shown end=$((SECONDS + $2))
  while :; do
    shown=$(/usr/bin/python3 "$here/atspi_combo.py" Plivona "$dialog_name" 2>/dev/null)
    grep -qxF -- "$1" <<<"$shown" && return 0
    [ "$SECONDS" -ge "$end" ] && { printf '%s\n' "$shown"; return 1; }
    sleep 0.2
  done
}
# The texts of the dialog's labels and fields.
dialog_texts() { /usr/bin/python3 "$here/atspi_texts.py" Plivona "$dialog_name" 5 2>/dev/null; }

new_work_folder
# Qt's file dialog keeps its folder and column widths in the user's settings
# (QtProject.conf): a fresh user's, not those other runs left.
export XDG_CONFIG_HOME=$work/config
cp "$data/pv11.pvh" .
mkdir "$work/tools"
printf '#!/bin/sh\n' >"$work/tools/runme"
chmod +x "$work/tools/runme"
touch -d '2026-12-17 04:05' "$work/tools/runme"
# A path stays in its row only while the row has a combination.
write_config "1=Shift+Alt" "2=F11" "11=$work/tools/runme"
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 start_program "$bin"
wait_past_splash
sleep 0.3
click_tray 1
form1=$(wait_window '^  Plivona V1\.1' 10) || fail "the editor did not come back from the tray"
sleep 0.3

# "Обзор" of the second row, whose field is empty: the programs' folder.
# The page "Запуск программ" first; the editor just came back, and the window
# manager may hold the first click: a second try then.
dialog=
for _ in 1 2 3; do
  click_at "$form1" 65 13
  click_at "$form1" 685 117
  dialog=$(wait_window "$dialog_name" 5) && break
done
[ -n "$dialog" ] || fail "the file dialog did not open"
wait_folder /usr/bin 30 >"$work/shown.txt" || fail "an empty row opened in $(cat "$work/shown.txt")"
xdotool windowactivate --sync "$dialog" key --clearmodifiers Escape 2>/dev/null
wait_no_window "$dialog_name" 10 || fail "Escape did not close the file dialog"

# "Обзор" of the first row: the folder of its program, the program offered.
click_at "$form1" 685 67
dialog=$(wait_window "$dialog_name" 10) || fail "the file dialog did not open for the first row"
wait_folder "$work/tools" 30 >"$work/shown.txt" || fail "the first row opened in $(cat "$work/shown.txt")"
dialog_texts | grep -qxF runme || fail "the program is not offered: $(dialog_texts | tr '\n' '|')"

# As it opens, and widened: pictures to look at.
sleep 1 # the kinds and dates are read and drawn
shot() {
  shot_window "$dialog" "$1"
  python3 "$here/../support/xwd2png.py" "${TMPDIR:-/tmp}/plivona-$1.xwd" "${TMPDIR:-/tmp}/plivona-$1.png" 2>/dev/null
}
shot browse-folder-opened
xdotool windowsize --sync "$dialog" 1100 500 2>/dev/null || xdotool windowsize "$dialog" 1100 500
sleep 1 # the dialog is laid out and drawn anew
shot browse-folder
xdotool windowactivate --sync "$dialog" key --clearmodifiers Escape 2>/dev/null
wait_no_window "$dialog_name" 10 || fail "Escape did not close the file dialog"
[ "$(readlink -f /proc/$pid/cwd)" = "$(readlink -f "$work")" ] || fail "the working folder changed"

# "Выход" stands on the bottom panel at (616, 299), 137 x 33.
click_at "$form1" 684 315
expect_clean_exit "$pid" 10 "$work/out.log"
echo "PASS"
