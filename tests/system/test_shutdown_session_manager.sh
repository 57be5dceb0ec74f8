#!/usr/bin/env bash
# "Выключить компьютор" asks the desktop's session manager to shut down, so
# that the other programs can save first; logind is asked only where no
# session manager runs.  A refusal, of the session manager or of logind, is
# told in one line.  Each desktop is a recording stand-in on a private
# session bus, logind one on a private bus in place of the system bus; the
# box is read as a screen reader reads it (AT-SPI).
set -u
bin=$1 data=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
on_private_bus "$@"
new_test_folder
refused="Система не дала выключить компьютер: выключите его из меню рабочего стола."

# logind's stand-in lives on a bus of its own, never on the real system bus.
exec 4> "$work/system-bus.address"
dbus-daemon --session --nofork --print-address=4 >"$work/system-bus.log" 2>&1 &
system_bus=$!
exec 4>&-
for _ in $(seq 1 50); do [ -s "$work/system-bus.address" ] && break; sleep 0.1; done
[ -s "$work/system-bus.address" ] || fail "no private bus for logind"
DBUS_SYSTEM_BUS_ADDRESS=$(head -n1 "$work/system-bus.address")
export DBUS_SYSTEM_BUS_ADDRESS
trap 'kill ${pid:-} ${stand_ins:-} $system_bus 2>/dev/null; rm -rf "$work"' EXIT

# CommandSection 3, "Выключить компьютор", on Shift+Ctrl+P.
write_config "36=Shift+Ctr" "41=P" "46=TRUE"
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$bin" >"$work/out.log" 2>&1 &
pid=$!
wait_past_splash

# Starts the stand-ins named and waits until they own their names.
start_stand_ins() {
  rm -f "$work/calls" "$work/ready"
  /usr/bin/python3 "$here/session_stand_ins.py" "$work/calls" "$@" >"$work/ready" 2>"$work/stand-ins.log" &
  stand_ins=$!
  for _ in $(seq 1 100); do grep -q ready "$work/ready" 2>/dev/null && return 0; sleep 0.1; done
  fail "the stand-ins $* did not come up: $(cat "$work/stand-ins.log")"
}
stop_stand_ins() {
  kill "$stand_ins" 2>/dev/null
  wait "$stand_ins" 2>/dev/null
  stand_ins=
}
# Waits until the calls recorded are exactly $1.
expect_calls() {
  for _ in $(seq 1 50); do
    [ "$(cat "$work/calls" 2>/dev/null)" = "$1" ] && return 0
    sleep 0.1
  done
  fail "$2: asked [$(cat "$work/calls" 2>/dev/null)], not [$1]"
}
expect_no_box() {
  sleep 0.5 # a box would have come by now
  xdotool search --onlyvisible --name '^  Plivona$' >/dev/null 2>&1 && fail "$1: a box came"
  return 0
}
expect_refusal_box() {
  local box texts
  box=$(wait_window '^  Plivona$' 10) || fail "$1: the refusal was not told"
  shot_window "$box" "shutdown-refused-$2"
  texts=$(/usr/bin/python3 "$here/atspi_texts.py" Plivona '^  Plivona$' 10) || fail "$1: the box cannot be read"
  [ "$texts" = "$refused" ] || fail "$1: the box says [$texts]"
  xdotool windowactivate --sync "$box" key --clearmodifiers Return
  wait_no_window '^  Plivona$' 10 || fail "the box did not close"
}

# Usage: check CASE WANT [STAND-IN...]: the press asks exactly WANT (one
# call a line, empty for none); a stand-in that refuses gets its box told.
check() {
  local name=$1 want=$2
  shift 2
  start_stand_ins "$@"
  xdotool key --clearmodifiers shift+ctrl+p
  expect_calls "$want" "$name"
  case " $* " in
    *:refuse*|*" none "*) expect_refusal_box "$name" "${name// /-}" ;;
    *) expect_no_box "$name" ;;
  esac
  stop_stand_ins
}

check xfce "org.xfce.Session.Manager.Shutdown true" xfce logind
check kde "org.kde.Shutdown.logoutAndShutdown" kde logind
check "older Plasma" "org.kde.KSMServerInterface.logout 0 2 2" ksmserver logind
check mate "org.mate.SessionManager.Shutdown" mate logind
check lxqt "org.lxqt.session.powerOff" lxqt logind
check gnome "org.gnome.SessionManager.Shutdown" gnome logind
check "no session manager" "org.freedesktop.login1.Manager.PowerOff false" logind
check "logind refuses" "org.freedesktop.login1.Manager.PowerOff false" logind:refuse
check "xfce refuses" "org.xfce.Session.Manager.Shutdown true" xfce:refuse logind
check "no logind" "" none
echo PASS
