#!/usr/bin/env bash
# A Config.pv with a 300,000-character program path on line 11 loads whole:
# the fields after that line are filled at start (a launch binding whose path
# is on line 12 answers a real press, a command switched on below it is
# registered), and "Прописать кнопки" saves every line, the long path cut to
# 4096 characters.  Reading once stopped inside the long line and left every
# later field empty, and the next apply saved the blanks.
set -u
bin=$1 data=$2
. "$(dirname "$0")/lib.sh"
new_test_folder
write_marker_script "$work/bound script.sh"
long="/opt/$(head -c 299995 /dev/zero | tr '\0' 'p')"
write_config "1=Shift" "2=F3" "11=$long" "3=Alt+Ctrl" "4=K" "12=$work/bound script.sh" \
  "37=Shift+Alt" "42=F11" "47=TRUE"
[ "$(sed -n 12p Config.pv | tr -d '\r\n' | wc -c)" -eq 300000 ] || fail "the test's own Config.pv is wrong"
start_program "$bin"
wait_past_splash

xdotool key --clearmodifiers ctrl+alt+k
for _ in $(seq 1 50); do [ -s "$work/marker" ] && break; sleep 0.1; done
[ -s "$work/marker" ] || fail "the path on line 12, after the long line, was not loaded"

apply_from_tray
[ -e error.pvo ] && fail "the apply failed: $(iconv -f CP1251 -t UTF-8 error.pvo | tr -d '\r')"
iconv -f CP1251 -t UTF-8 Config.pv | tr -d '\r' > saved.txt
[ "$(wc -l < saved.txt)" -eq 50 ] || fail "Config.pv has $(wc -l < saved.txt) lines"
[ "$(sed -n 12p saved.txt)" = "${long:0:4096}" ] \
  || fail "line 11 saved $(sed -n 12p saved.txt | wc -c) bytes, not its first 4096 characters"
expected="Shift|F3|Alt+Ctrl|K|$work/bound script.sh|Shift+Alt|F11|TRUE|End_Config"
saved="$(sed -n 2p saved.txt)|$(sed -n 3p saved.txt)|$(sed -n 4p saved.txt)|$(sed -n 5p saved.txt)"
saved="$saved|$(sed -n 13p saved.txt)|$(sed -n 38p saved.txt)|$(sed -n 43p saved.txt)|$(sed -n 48p saved.txt)"
saved="$saved|$(sed -n 50p saved.txt)"
[ "$saved" = "$expected" ] || fail "saved '$saved', not '$expected'"

# "Выход" stands on the bottom panel at (616, 299), 137 x 33.
click_at "$form1" 684 315
expect_clean_exit "$pid" 10 "$work/out.log"
echo "PASS"
