#!/usr/bin/env bash
# Runs a command on a private virtual X display with a window manager and a
# tray host: Xvfb, openbox and trayer.  Usage: xsession.sh COMMAND [ARGS...]
# With XSESSION_NO_TRAY=1 no tray host is started.  With XSESSION_ANNOUNCE=NAME
# it says, once the display is up, which display NAME (the command) runs on,
# how other programs reach it and how to stop it; a TERM or INT then ends the
# command and the display with it.
set -u
tmp=$(mktemp -d)
cleanup() {
  [ -n "${tray_pid:-}" ] && kill "$tray_pid" 2>/dev/null
  [ -n "${wm_pid:-}" ] && kill "$wm_pid" 2>/dev/null
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT

exec 3> "$tmp/displayfd"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$tmp/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 1 100); do
  [ -s "$tmp/displayfd" ] && break
  sleep 0.1
done
if [ ! -s "$tmp/displayfd" ]; then
  echo "xsession: Xvfb did not start" >&2
  cat "$tmp/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$(head -n1 "$tmp/displayfd")"
# An X11 session, whatever session the caller runs in: on a Wayland one the
# program would refuse every hotkey.
unset WAYLAND_DISPLAY
export XDG_SESSION_TYPE=x11 QT_QPA_PLATFORM=xcb

# Wait until the window manager is up and names what it supports: xdotool
# refuses to activate a window until _NET_ACTIVE_WINDOW is named, which comes
# a moment after _NET_SUPPORTING_WM_CHECK.  On a busy machine the window
# manager now and then does not come at all: start it again then.
for attempt in 1 2 3; do
  openbox --sm-disable >>"$tmp/openbox.log" 2>&1 &
  wm_pid=$!
  for _ in $(seq 1 150); do
    xprop -root _NET_SUPPORTED 2>/dev/null | grep -q '_NET_ACTIVE_WINDOW' && break 2
    kill -0 "$wm_pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "xsession: no window manager after attempt $attempt" >&2
  kill "$wm_pid" 2>/dev/null
  wait "$wm_pid" 2>/dev/null
  wm_pid=""
done
# trayer now and then dies at start: try again when its panel does not come.
if [ "${XSESSION_NO_TRAY:-0}" != 1 ]; then
  for attempt in 1 2 3; do
    trayer --edge top --align right --widthtype pixel --width 48 --height 24 --iconspacing 2 \
      >>"$tmp/trayer.log" 2>&1 &
    tray_pid=$!
    for _ in $(seq 1 50); do
      xdotool search --name '^panel$' >/dev/null 2>&1 && break 2
      sleep 0.1
    done
    echo "xsession: no tray panel after attempt $attempt" >&2
    kill "$tray_pid" 2>/dev/null
    tray_pid=""
  done
fi
sleep 0.3

if [ -n "${XSESSION_ANNOUNCE:-}" ]; then
  "$@" &
  child=$!
  trap 'kill "$child" 2>/dev/null' INT TERM
  echo "$XSESSION_ANNOUNCE runs on the virtual X display $DISPLAY (Xvfb; no screen shows it)."
  echo "Other programs reach it with DISPLAY=$DISPLAY; for a picture of it:"
  echo "  xwd -display $DISPLAY -root -out screen.xwd"
  echo "Stop it with Ctrl+C here, or from another terminal with: kill $$"
  status=0
  while kill -0 "$child" 2>/dev/null; do
    wait "$child"
    status=$?
  done
  exit "$status"
fi
"$@"
