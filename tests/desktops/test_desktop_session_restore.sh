#!/usr/bin/env bash
# A log-out that saves the session and a log-in again, through the desktop's
# own session manager (xfce4-session; ksmserver): the program runs as its
# autostart entry starts it (plivona-launch, in its working folder) and
# speaks to the session manager as any program of the session does.  The
# saved session must not list the program, and after the next log-in
# exactly one copy runs: the autostart entry's, in its working folder, with
# no copy restored from the saved session beside it.
set -u
bin=$1 data=$2
. "$(dirname "$0")/lib.sh"
case $PLIVONA_DESKTOP in
  xfce) manager=xfce4-session ;;
  plasma5) manager=ksmserver ;;
  *) echo "SKIP: the session manager of $PLIVONA_DESKTOP does not save the session here"; exit 77 ;;
esac
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
own=$HOME/.local/share/plivona
work=$(mktemp -d)
trap 'kill $(copies) 2>/dev/null; rm -rf "$work"' EXIT

# The program's processes, the ones the session manager starts included.
copies() {
  pgrep -u "$(id -u)" -x plivona | paste -sd' '
}

# The copy that runs in the program's working folder, where the autostart
# entry starts it.
own_copy() {
  local p
  for p in $(copies); do
    [ "$(readlink "/proc/$p/cwd")" = "$own" ] && echo "$p" && return 0
  done
  return 1
}

# Waits up to $1 seconds for process $2 of the session to end.
wait_gone() {
  local end=$((SECONDS + $1))
  while kill -0 "$2" 2>/dev/null; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.1
  done
}

# Per desktop: save_session logs out, saving the session, and waits for the
# session manager to end; saved_entries prints the saved session's lines
# that name the program; log_in starts the session manager again, as the
# next log-in does, and waits until it has started the saved session and
# the autostart entries.
case $PLIVONA_DESKTOP in
xfce)
  save_session() {
    xfconf-query -c xfce4-session -p /general/SaveOnExit -n -t bool -s true || fail "session saving could not be turned on"
    xfce4-session-logout --logout 2>>"$work/logout.log" || fail "xfce4-session-logout failed: $(cat "$work/logout.log")"
    wait_gone 30 "$manager_pid" || fail "xfce4-session did not end at the log-out"
    saved=$(ls "$HOME"/.cache/sessions/xfce4-session-* 2>/dev/null | head -n1)
    [ -n "$saved" ] || fail "xfce4-session saved no session"
    grep -q '^Client[0-9]*_Program=xfwm4$' "$saved" || fail "the saved session lacks even the window manager: $(cat "$saved")"
  }
  saved_entries() {
    grep -E '^Client[0-9]+_(Program|RestartCommand)=.*plivona' "$saved"
  }
  manager_state() {
    dbus-send --session --print-reply --dest=org.xfce.SessionManager /org/xfce/SessionManager \
      org.xfce.Session.Manager.GetState 2>/dev/null | awk '/uint32/ {print $2}'
  }
  log_in() {
    (unset SESSION_MANAGER; exec xfce4-session) >>/tmp/session.log 2>&1 &
    manager_pid=$!
    # Idle (1) once the saved clients and the autostart entries are started.
    local end=$((SECONDS + 60))
    until [ "$(manager_state)" = 1 ]; do
      kill -0 "$manager_pid" 2>/dev/null || fail "xfce4-session ended at the log-in"
      [ "$SECONDS" -lt "$end" ] || fail "xfce4-session did not finish starting the session within 60 s"
      sleep 0.2
    done
  }
  ;;
plasma5)
  save_session() {
    # The default login mode restores the session saved at the last log-out.
    dbus-send --session --print-reply --dest=org.kde.Shutdown /Shutdown org.kde.Shutdown.logout \
      >"$work/logout.log" 2>&1 || fail "no log-out through org.kde.Shutdown: $(cat "$work/logout.log")"
    wait_gone 30 "$manager_pid" || fail "ksmserver did not end at the log-out"
    saved=$HOME/.config/ksmserverrc
    grep -q '^\[Session: saved at previous logout\]$' "$saved" 2>/dev/null \
      || fail "ksmserver saved no session at the log-out: $(cat "$saved" 2>&1)"
  }
  saved_entries() {
    grep -E '^(program|restartCommand)[0-9]+=.*plivona' "$saved"
  }
  log_in() {
    (unset SESSION_MANAGER; exec startplasma-x11) >>/tmp/session.log 2>&1 &
    manager_pid=$!
    # ksmserver starts the saved session's programs before the autostart
    # entries of the last phase, the program's among them.
  }
  ;;
esac
manager_pid=$(pgrep -u "$(id -u)" -x "$manager" | head -n1)
[ -n "$manager_pid" ] || fail "no $manager in the session"

# The autostart entry, as plivona-launch --autostart writes it, with the
# launcher pointed at this build.
mkdir -p "$HOME/.config/autostart"
sed "s|^Exec=.*|Exec=env PLIVONA_PROGRAM=$bin PLIVONA_DATA_DIR=$data $source_dir/packaging/plivona-launch|" \
  "$source_dir/packaging/plivona-autostart.desktop" >"$HOME/.config/autostart/plivona.desktop"
command=$(sed -n 's/^Exec=//p' "$HOME/.config/autostart/plivona.desktop")

# This log-in's copy, started as the session manager starts the entry: with
# its SESSION_MANAGER address, which the test's own shell does not have.
address=
for p in $(pgrep -u "$(id -u)"); do
  [ -n "$address" ] && break
  address=$(tr '\0' '\n' </proc/"$p"/environ 2>/dev/null | sed -n 's/^SESSION_MANAGER=//p')
done
[ -n "$address" ] || fail "no SESSION_MANAGER address among $manager's programs"
(cd "$HOME" && SESSION_MANAGER=$address exec $command) >"$work/out.log" 2>&1 &
wait_started 1
first=$(copies)

save_session
wait_gone 10 "$first" || fail "the program did not end with the session"
problems=()
listed=$(saved_entries) && problems+=("the saved session lists the program: $listed")

log_in
# Both session managers start what they restore before the autostart
# entries: once the autostart copy runs, a restored copy would be there too.
end=$((SECONDS + 60))
until own_copy >/dev/null; do
  kill -0 "$manager_pid" 2>/dev/null || fail "the session ended at the log-in"
  [ "$SECONDS" -lt "$end" ] || fail "the autostart entry started no copy in $own within 60 s: $(copies)"
  sleep 0.2
done
wait_started 1
now=$(copies)
if [ "$(wc -w <<<"$now")" != 1 ]; then
  problems+=("$(wc -w <<<"$now") copies run after the log-in: $(ps -o pid=,args= -p "${now// /,}" | tr '\n' ';')")
fi
for p in $now; do
  dir=$(readlink "/proc/$p/cwd")
  [ "$dir" = "$own" ] || problems+=("copy $p runs in $dir, not in $own")
done
if [ ${#problems[@]} -gt 0 ]; then
  printf 'FAIL: %s\n' "${problems[@]}" >&2
  exit 1
fi
echo "PASS ($PLIVONA_DESKTOP: the saved session names no copy, one copy runs after the log-in)"
