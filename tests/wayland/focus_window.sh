# The window of another program that holds the keyboard focus while the
# Wayland tests press keys (tests/wayland/support/focus_window, in $tools),
# for the KDE and the sway tests (sourced by their lib.sh).

# The focus window has the focus now, as its log ($focus_log) says.
focus_window_active() {
  [ "$(grep -E '^(in)?active$' "$focus_log" 2>/dev/null | tail -n1)" = active ]
}

# Waits up to $1 s for the focus window to have the focus.
wait_focus_window_active() {
  for _ in $(seq 1 $(($1 * 10))); do
    focus_window_active && return 0
    sleep 0.1
  done
  return 1
}

# Starts the focus window, a Wayland-native window, and waits until it has
# the focus; $focus_log is its log, $focus_pid its process.
open_focus_window() {
  focus_log=$work/focus.log
  QT_QPA_PLATFORM=wayland "$tools/focus_window" "$focus_log" >/dev/null 2>&1 &
  focus_pid=$!
  wait_focus_window_active 10 || fail "the focus window did not get the focus"
}
