#!/usr/bin/env bash
# A checked command whose fields both read "Нет" has no combination, and the
# registration takes it as such: after the quiet pass at start-up the
# information hotkey and a launch binding answer real presses, and
# "Прописать кнопки" reports success and saves.  Such a command once made
# every registration fail, the start-up one silently.
set -u
bin=$1 data=$2
. "$(dirname "$0")/lib.sh"
new_test_folder
write_marker_script "$work/bound script.sh"
# "Запустить хронитель экрана" (CheckBox2, line 45) checked, its fields
# (lines 35 and 40) "Нет"; LaunchSection 1 on Ctrl+Alt+K; LaunchSection 3
# unbound with a path, which only a successful apply saves emptied.
write_config "45=TRUE" "1=Alt+Ctrl" "2=K" "11=$work/bound script.sh" "13=/emptied/by/the/apply"
start_program "$bin"
wait_past_splash

xdotool key --clearmodifiers ctrl+alt+shift+Return
info=$(wait_window '^Plivona \(информация\)$' 10) || fail "the information hotkey is dead after the start-up pass"
shot_window "$info" info-box
xdotool windowactivate --sync "$info" key --clearmodifiers Return
wait_no_window '^Plivona \(информация\)$' 10 || fail "the information box did not close"

xdotool key --clearmodifiers ctrl+alt+k
for _ in $(seq 1 50); do [ -s "$work/marker" ] && break; sleep 0.1; done
[ -s "$work/marker" ] || fail "the launch hotkey is dead after the start-up pass"

apply_from_tray
[ -e error.pvo ] && fail "the apply failed: error.pvo reads $(iconv -f CP1251 -t UTF-8 error.pvo | tr -d '\r')"
iconv -f CP1251 -t UTF-8 Config.pv | tr -d '\r' > saved.txt
[ -z "$(sed -n 14p saved.txt)" ] || fail "Config.pv was not saved: line 13 still reads '$(sed -n 14p saved.txt)'"
[ "$(sed -n 36p saved.txt)/$(sed -n 41p saved.txt)/$(sed -n 46p saved.txt)" = "Нет/Нет/TRUE" ] \
  || fail "the command saved as $(sed -n 36p saved.txt)/$(sed -n 41p saved.txt)/$(sed -n 46p saved.txt)"

# After the apply the hotkeys are on again.
xdotool key --clearmodifiers ctrl+alt+k
for _ in $(seq 1 50); do [ "$(wc -l < "$work/marker")" -ge 2 ] && break; sleep 0.1; done
[ "$(wc -l < "$work/marker")" -ge 2 ] || fail "the launch hotkey is dead after the apply"

# "Выход" stands on the bottom panel at (616, 299), 137 x 33.
click_at "$form1" 684 315
expect_clean_exit "$pid" 10 "$work/out.log"
echo "PASS"
