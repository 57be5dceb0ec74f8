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
if [ "$kde_asks" = 1 ]; then
  (while :; do approve_dialog; sleep 0.3; done) >/dev/null 2>&1 &
  approver=$!
fi
"$@"
status=$?
[ -z "${approver:-}" ] || kill "$approver" 2>/dev/null
exit $status
