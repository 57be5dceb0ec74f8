#!/usr/bin/env bash
# Launch bindings pressed on the desktop: a document that carries the execute
# bit goes to the desktop's opener instead of being run, a web address without
# a scheme opens over http, and a started program lives in a process group of
# its own: Ctrl+C sent to Plivona's group ends Plivona and not the program,
# which outlives it.
set -u
bin=$1 data=$2
. "$(dirname "$0")/lib.sh"
new_test_folder

# The desktop's opener, replaced by one that writes down what it is given.
mkdir "$work/bin"
cat > "$work/bin/xdg-open" <<SCRIPT
#!/bin/sh
echo "\$*" >> "$work/opened"
SCRIPT
chmod +x "$work/bin/xdg-open"
export PATH="$work/bin:$PATH"
unset BROWSER

# A document with the execute bit, as on a FAT or NTFS mount.
printf 'touch "%s/executed"\n' "$work" > "$work/letter.txt"
chmod +x "$work/letter.txt"
# A program that runs for a while and tells whether it lived to the end.
cat > "$work/long.sh" <<SCRIPT
#!/bin/sh
echo \$\$ > "$work/long.pid"
sleep 3
echo survived > "$work/long.end"
SCRIPT
chmod +x "$work/long.sh"

write_config "1=Alt+Ctrl" "2=K" "11=$work/letter.txt" \
             "3=Alt+Ctrl" "4=L" "12=www.example.com" \
             "5=Alt+Ctrl" "6=J" "13=$work/long.sh"
set -m # the program gets a process group of its own, as from a terminal
start_program "$bin"
set +m
wait_started 1

wait_opened() {
  for _ in $(seq 1 50); do
    grep -qxF "$1" "$work/opened" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

xdotool key --clearmodifiers ctrl+alt+k
wait_opened "file://$work/letter.txt" || fail "the document did not reach the opener: $(cat "$work/opened" 2>/dev/null)"
xdotool key --clearmodifiers ctrl+alt+l
wait_opened "http://www.example.com" || fail "the web address did not open over http: $(cat "$work/opened" 2>/dev/null)"
[ ! -e "$work/executed" ] || fail "the document was run as a program"

xdotool key --clearmodifiers ctrl+alt+j
for _ in $(seq 1 50); do [ -s "$work/long.pid" ] && break; sleep 0.1; done
[ -s "$work/long.pid" ] || fail "the press did not start the program"
long=$(cat "$work/long.pid")
[ "$(ps -o pgid= -p "$long" | tr -d ' ')" = "$long" ] || fail "the program shares a process group"

# Ctrl+C in Plivona's terminal: SIGINT to its process group.
kill -INT -- "-$pid"
wait_exit "$pid" 10 || fail "Plivona did not end on SIGINT"
kill -0 "$long" 2>/dev/null || fail "the started program ended with Plivona"
for _ in $(seq 1 60); do [ -s "$work/long.end" ] && break; sleep 0.1; done
[ -s "$work/long.end" ] || fail "the started program did not live to its end"
echo "PASS"
