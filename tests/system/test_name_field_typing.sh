#!/usr/bin/env bash
# Typing into the name fields with a real keyboard: in a modifier field that
# shows "Нет", "c" "c" Backspace picks "Ctrl"; in a key field ten "f" step
# through F, F1 ... F9; Ctrl+V and Delete write nothing.  "Прописать кнопки"
# then registers and saves exactly those names.
# Keys go to a field only once the click into it has reached it (read over
# the accessibility bus, on a private session bus), and Config.pv is read
# once the save that follows the box has replaced it.
set -u
bin=$1 data=$2
if [ -z "${PLIVONA_PRIVATE_BUS:-}" ]; then
  PLIVONA_PRIVATE_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi
. "$(dirname "$0")/lib.sh"
new_test_folder
write_config "47=TRUE" # "Свернуть все" switched on, its fields "Нет"
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 start_program "$bin"

wait_past_splash
sleep 0.3
click_tray 1
form1=$(wait_window '^  Plivona V1\.1 {133}[0-9]' 10) || fail "the editor did not come back from the tray"
sleep 0.3

# The page "Стандартные команды" shows first; its fourth row holds
# ComboBox12 at (32, 152) and ComboBox17 at (192, 152) on the page, which
# starts about 26 pixels below the top of the window's client area.
click_into_field "$form1" 90 190 || fail "the click did not put the focus into the modifier field"
xdotool key --clearmodifiers c c BackSpace Delete ctrl+v space
click_into_field "$form1" 250 190 || fail "the click did not put the focus into the key field"
for _ in $(seq 1 10); do xdotool key --clearmodifiers f; done
xdotool key --clearmodifiers BackSpace ctrl+v

# "Прописать кнопки" stands on the bottom panel at (22, 299), 163 x 33.
cp Config.pv "$work/config.before"
click_at "$form1" 100 315
box=$(wait_window '^  Plivona$' 10) || fail "no box after applying"
xdotool windowactivate --sync "$box" key --clearmodifiers Return
wait_no_window '^  Plivona$' 10 || fail "the box did not close"
wait_file_changed Config.pv "$work/config.before" 10 || fail "Config.pv was not saved"
iconv -f CP1251 -t UTF-8 Config.pv | tr -d '\r' > saved.txt
modifier=$(sed -n 38p saved.txt) key=$(sed -n 43p saved.txt) switch=$(sed -n 48p saved.txt)
[ "$modifier" = "Ctrl" ] || fail "the modifier field saved '$modifier'"
[ "$key" = "F9" ] || fail "the key field saved '$key'"
[ "$switch" = "TRUE" ] || fail "the switch saved '$switch'"
[ "$(wc -l < saved.txt)" -eq 50 ] || fail "Config.pv has $(wc -l < saved.txt) lines"

# "Выход" stands on the bottom panel at (616, 299), 137 x 33.
click_at "$form1" 684 315
expect_clean_exit "$pid" 10 "$work/out.log"
echo "PASS"
