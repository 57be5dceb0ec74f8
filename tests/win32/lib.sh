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

# The window whose caption matches the regular expression $1 has a fixed
# dialog frame ($2 names it): a caption, but no resizable border
# (WS_THICKFRAME), no system menu and no minimise or maximise box.
expect_fixed_style() {
  local line style
  line=$(wine "$probe" windows 2>/dev/null | tr -d '\r' | grep ' visible ' | grep -E "\[$1\]\$" | head -n1)
  [ -n "$line" ] || fail "no window for $2"
  style=$((16#$(sed -E 's/.* style ([0-9a-f]+) .*/\1/' <<<"$line")))
  (( (style & 0x00C00000) == 0x00C00000 )) || fail "$2 has no caption: $line"
  (( style & 0x00040000 )) && fail "$2 has a resizable border (WS_THICKFRAME): $line"
  (( style & 0x00010000 )) && fail "$2 has a maximise box: $line"
  (( style & 0x00020000 )) && fail "$2 has a minimise box: $line"
  (( style & 0x00080000 )) && fail "$2 has a system menu: $line"
  return 0
}
