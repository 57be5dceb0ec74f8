#!/usr/bin/env bash
# Sway offers programs no global shortcuts (its portal has no
# GlobalShortcuts): the program's pass writes the lines of sway's own
# bindings for the user's bindings beside Config.pv (plivona-sway.conf:
# "bindsym --to-code Ctrl+Alt+k exec plivona --press 15", the information
# hotkey included).  Included in sway's config, a real press of Ctrl+Alt+K on
# the session's keyboard, while a Wayland window has the focus, runs
# plivona --press, and the running copy starts the bound program.
set -u
bin=$1 data=$2 tools=$3
. "$(dirname "$0")/lib.sh"

new_test_folder
write_marker_script target.sh
write_config "1=Alt+Ctrl" "2=K" "11=$work/target.sh" "16=Alt" "20=F9" "28=$work"
QT_QPA_PLATFORM=xcb start_program "$bin"
wait_started 1
wait_lines_file 10 || fail "the program wrote no lines for sway's bindings: $(ls) $(cat out.log)"
lines=$(cat plivona-sway.conf)
id=$(sed -n 's/^bindsym --to-code Ctrl+Alt+k exec .* --press \([0-9]*\)$/\1/p' plivona-sway.conf)
[ -n "$id" ] || fail "no line binds Ctrl+Alt+k: $lines"
grep -qx "bindsym --to-code Ctrl+Alt+k exec $bin --press $id" <<<"$lines" ||
  fail "the line of Ctrl+Alt+k does not start this program: $lines"
grep -qx "bindsym --to-code Alt+F9 exec $bin --press [0-9]*" <<<"$lines" || fail "no line binds Alt+F9: $lines"
grep -qx "bindsym --to-code Ctrl+Alt+Shift+Return exec $bin --press 319" <<<"$lines" ||
  fail "no line binds the information hotkey: $lines"
[ "$(grep -c '^bindsym' <<<"$lines")" = 3 ] || fail "not one line for each binding: $lines"

include_in_sway "$work/plivona-sway.conf"
start_focus_window
[ "$(focused_window)" = "Plivona test focus" ] || fail "sway gives the focus to $(focused_window)"
for _ in $(seq 1 10); do
  press $CTRL $ALT $KEY_K
  for _ in $(seq 1 20); do [ -s marker ] && break 2; sleep 0.1; done
done
shot_screen sway-bindsym
[ -s marker ] || fail "Ctrl+Alt+K in sway's bindings did not start the bound program: $(cat out.log)"
[ "$(focused_window)" = "Plivona test focus" ] || fail "the press took the focus to $(focused_window)"
# One press, one start.
before=$(wc -l <marker)
press $CTRL $ALT $KEY_K
for _ in $(seq 1 30); do [ "$(wc -l <marker)" -gt "$before" ] && break; sleep 0.1; done
[ "$(wc -l <marker)" = $((before + 1)) ] || fail "one press started the program $(( $(wc -l <marker) - before )) times"
kill "$pid"; wait_exit "$pid" 10 || fail "the program did not end"
echo "PASS"
