#!/usr/bin/env bash
# A combination the program no longer uses is given back to KDE: once a
# start binds its new set, KDE's shortcut registry gives the old key to no
# action of the program's (KDE 6.7 kept it listed as the program's own, with
# its key, in its shortcut settings), and the new one to the program's own.
set -u
bin=$1 data=$2 tools=$3
. "$(dirname "$0")/lib.sh"

new_work_folder
trap 'kill ${pid:-} 2>/dev/null; rm -rf "$work"' EXIT
cp "$data/pv11.pvh" .
# The Qt key codes KDE's registry is asked by: Ctrl+Alt+K and Ctrl+Alt+J.
ctrl_alt=$((0x04000000 | 0x08000000))
holders() {
  kglobalaccel /kglobalaccel org.kde.KGlobalAccel.getGlobalShortcutsByKey int32:$((ctrl_alt | $1)) |
    grep -o 'string "[^"]*"' | sed -n '1~6p'
}

write_config "1=Alt+Ctrl" "2=K" "11=/bin/true"
start_program "$bin"
approve_new_shortcuts
wait_shortcut hotkey-CTRL+ALT+K || fail "the first start's shortcut never reached the desktop"
[ "$(holders 0x4b)" = 'string "hotkey-CTRL+ALT+K"' ] || fail "KDE does not give Ctrl+Alt+K to the program: $(holders 0x4b)"
kill "$pid"; wait_exit "$pid" 10 || fail "the program did not end"

write_config "1=Alt+Ctrl" "2=J" "11=/bin/true"
start_program "$bin"
approve_new_shortcuts
wait_shortcut hotkey-CTRL+ALT+J || fail "the second start's shortcut never reached the desktop"
for _ in $(seq 1 50); do [ -z "$(holders 0x4b)" ] && break; sleep 0.1; done
[ -z "$(holders 0x4b)" ] || fail "KDE still gives Ctrl+Alt+K to the program: $(holders 0x4b)"
[ "$(holders 0x4a)" = 'string "hotkey-CTRL+ALT+J"' ] || fail "KDE does not give Ctrl+Alt+J to the program: $(holders 0x4a)"
kill "$pid"; wait_exit "$pid" 10 || fail "the program did not end"
echo "PASS"
