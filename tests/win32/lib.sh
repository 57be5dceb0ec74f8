# Helpers for the tests of the Windows program under Wine, beside those of
# the Linux system tests.  The scripts set $probe to the key presser.
. "$(dirname "${BASH_SOURCE[0]}")/../system/lib.sh"

# Presses virtual key $1 with modifier mask $2 (1 Alt, 2 Ctrl, 4 Shift)
# through Wine's own input, the only input Wine makes hotkey notices of.
press() {
  wine "$probe" press "$1" "$2" >/dev/null 2>&1 || fail "the key presser failed"
}

# Waits until the program started ($1 copies) and its splash has gone,
# which sends the editor to the tray.
wait_in_tray() {
  wait_started "${1:-1}"
  wait_window '^Form2$' 5 >/dev/null || true # the splash, unless it is gone already
  wait_no_window '^Form2$' 10 || fail "the splash stayed"
  sleep 1
}
