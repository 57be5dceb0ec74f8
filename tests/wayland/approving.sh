#!/usr/bin/env bash
# Runs a command (run by tests/wayland/session.sh) while answering KDE's
# dialog "Global Shortcuts Requested" whenever it shows, as a user does
# (KDE Plasma 6.7 asks before it binds new shortcuts; 6.3 does not).  Its
# exit status is the command's.
#
#   tests/wayland/approving.sh TOOLS COMMAND...
set -u
tools=$1; shift
. "$(dirname "$0")/lib.sh"
new_work_folder

# Answers every dialog until stopped.  The answering loop must outlive any
# failure of its own: a session keyboard that stops answering ends the
# loop's shell (fake_input), and then a new loop with a new keyboard takes
# over; a dialog left unanswered would hold each later pass for its whole
# minute.
approve_all() {
  local loop=
  trap '[ -z "$loop" ] || kill "$loop" 2>/dev/null; exit 0' TERM
  while :; do
    (trap '' PIPE; while :; do approve_dialog; sleep 0.3; done) &
    loop=$!
    wait "$loop"
    sleep 0.3
  done
}
if [ "$kde_asks" = 1 ]; then
  approve_all >&2 &
  approver=$!
fi
"$@"
status=$?
[ -z "${approver:-}" ] || { kill "$approver" 2>/dev/null; wait "$approver"; }
exit $status
