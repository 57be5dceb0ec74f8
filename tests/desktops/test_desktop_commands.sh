#!/usr/bin/env bash
# Three things the desktop itself takes part in, with real input (XTest):
# 1. the Russian layout switch on Alt+Shift, set the way the desktop's users
#    set it: the information hotkey Ctrl+Alt+Shift+Enter and a "Shift+Alt"
#    binding fire, and Alt+Shift still switches the layout;
# 2. "Запустить хронитель экрана" starts the desktop's own screen saver
#    (xscreensaver, mate-screensaver, KDE's locker), not only the X server's
#    blanking;
# 3. "Выключить компьютор" asks the desktop's session manager, which ends
#    the session and tells the program, and the program does not ask logind
#    itself.  The session's system bus is a private one without logind
#    (desktop.sh), checked before the keys are pressed.
set -u
bin=$1 data=$2 keys=$3
. "$(dirname "$0")/lib.sh"
new_test_folder
for name in shift-alt sentinel; do
  printf '#!/bin/sh\necho %s >>"%s/marker"\n' "$name" "$work" >"$name.sh"
  chmod +x "$name.sh"
done
# LaunchSection 1 Ctrl+L (the sentinel), 2 Shift+Alt+K; CommandSection 2
# (the screen saver) on Ctrl+Alt+S, CommandSection 3 (shutdown) on
# Shift+Ctrl+P.
write_config "1=Ctrl" "2=L" "11=$work/sentinel.sh" "3=Shift+Alt" "4=K" "12=$work/shift-alt.sh" \
  "35=Alt+Ctrl" "40=S" "45=TRUE" "36=Shift+Ctr" "41=P" "46=TRUE"

group() { "$keys" group; }
chord() { "$keys" chord "$@" || fail "cannot press $*"; }
group_is() { [ "$(group)" = "$1" ]; }
group_is_not() { [ "$(group)" != "$1" ]; }
count() { grep -cx "$1" "$work/marker" 2>/dev/null; }
# Waits until the marker holds $2 lines of $1.
wait_count() {
  for _ in $(seq 1 50); do
    [ "$(count "$1")" -ge "$2" ] && return 0
    sleep 0.1
  done
  return 1
}
# Waits up to $1 seconds for the command $2... to succeed.
wait_for() {
  local end=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.2
  done
}

# --- 1. The layout switch, as the desktop's own settings set it.
layout_set() {
  setxkbmap -query | grep -qx 'layout: *us,ru' && setxkbmap -query | grep -q 'grp:alt_shift_toggle'
}
case $PLIVONA_DESKTOP in
  xfce)
    # The keyboard page of Xfce's settings; xfsettingsd applies it.
    how="Xfce's keyboard-layout settings (xfconf)"
    xfconf-query -c keyboard-layout -p /Default/XkbDisable -n -t bool -s false
    xfconf-query -c keyboard-layout -p /Default/XkbLayout -n -t string -s us,ru
    xfconf-query -c keyboard-layout -p /Default/XkbVariant -n -t string -s ,
    xfconf-query -c keyboard-layout -p /Default/XkbOptions/Group -n -t string -s grp:alt_shift_toggle ;;
  mate)
    # MATE's keyboard preferences; mate-settings-daemon applies them.
    how="MATE's org.mate.peripherals-keyboard-xkb.kbd"
    gsettings set org.mate.peripherals-keyboard-xkb.kbd layouts "['us', 'ru']"
    gsettings set org.mate.peripherals-keyboard-xkb.kbd options "['grp\tgrp:alt_shift_toggle']" ;;
  lxqt)
    # LXQt's keyboard page (lxqt-config-input) applies a layout by running
    # setxkbmap itself; so does this.
    how="setxkbmap, as LXQt's keyboard page does"
    setxkbmap -layout us,ru -option "" -option grp:alt_shift_toggle ;;
  plasma5)
    # Plasma's keyboard page writes kxkbrc and tells the keyboard daemon.
    how="Plasma's kxkbrc, reloaded by its keyboard daemon"
    kwriteconfig5 --file kxkbrc --group Layout --key Use true
    kwriteconfig5 --file kxkbrc --group Layout --key LayoutList us,ru
    kwriteconfig5 --file kxkbrc --group Layout --key VariantList ,
    kwriteconfig5 --file kxkbrc --group Layout --key ResetOldOptions true
    kwriteconfig5 --file kxkbrc --group Layout --key Options grp:alt_shift_toggle
    dbus-send --session --type=signal /Layouts org.kde.keyboard.reloadConfig ;;
esac
wait_for 20 layout_set || fail "$how did not set us,ru with grp:alt_shift_toggle: $(setxkbmap -query | tr '\n' ' ')"
echo "layout switch set through $how"

start_program "$bin"
wait_past_splash
for order in "Control_L Alt_L Shift_L" "Shift_L Alt_L Control_L"; do
  # shellcheck disable=SC2086
  chord $order Return
  info=$(wait_window '^Plivona \(информация\)$' 10) ||
    { shot no-info; fail "Ctrl+Alt+Shift+Enter pressed as $order did not show the information box"; }
  shot "info-${order// /-}"
  xdotool windowactivate --sync "$info" key --clearmodifiers Return
  wait_no_window '^Plivona \(информация\)$' 10 || fail "the information box did not close"
done
# Each of these presses is also the layout switch (the second modifier is
# ISO_Next_Group): the group goes over and back.
start_group=$(group)
chord Alt_L Shift_L k
chord Shift_L Alt_L k
wait_count shift-alt 2 || fail "Shift+Alt+K fired $(count shift-alt) of 2 times"
wait_for 5 group_is "$start_group" || fail "two presses of Shift+Alt+K left layout group $(group), not $start_group"
chord Alt_L Shift_L
wait_for 5 group_is_not "$start_group" || fail "Alt+Shift no longer switches the layout (group $start_group)"
other_group=$(group)
shot other-layout
# Pressed in the second layout, the binding fires, and the switch goes back.
chord Shift_L Alt_L k
wait_count shift-alt 3 || fail "Shift+Alt+K did not fire in layout group $other_group"
wait_for 5 group_is "$start_group" || fail "Shift+Alt+K in group $other_group did not switch the layout back"
shot layout-done
echo "layout switch: passed"

# --- 2. The desktop's own screen saver.
case $PLIVONA_DESKTOP in
  xfce|lxqt)
    saver=xscreensaver
    saver_up() { xscreensaver-command -time 2>/dev/null | grep -q 'non-blanked'; }
    saver_on() { xscreensaver-command -time 2>/dev/null | grep -q ' blanked'; }
    saver_off() { xscreensaver-command -deactivate >/dev/null 2>&1; } ;;
  mate)
    saver=mate-screensaver
    # Without the lock, as a user who turned it off: the saver goes when
    # told, and the keys after it reach the program.
    gsettings set org.mate.screensaver lock-enabled false
    saver_up() { mate-screensaver-command --query 2>/dev/null | grep -q 'is inactive'; }
    saver_on() { mate-screensaver-command --query 2>/dev/null | grep -q 'is active'; }
    saver_off() { mate-screensaver-command --deactivate >/dev/null 2>&1; } ;;
  plasma5)
    saver="KDE's screen locker"
    saver_active() {
      dbus-send --session --print-reply --dest=org.freedesktop.ScreenSaver /ScreenSaver \
        org.freedesktop.ScreenSaver.GetActive 2>/dev/null | grep -q "boolean $1"
    }
    saver_up() { saver_active false; }
    saver_on() { saver_active true; }
    # KDE's saver is its locker; the tree's user has no password to unlock
    # it with, so the shutdown below cannot follow it here.
    saver_off() { return 0; } ;;
esac
wait_for 30 saver_up || fail "$saver does not run in the session"
xdotool key --clearmodifiers ctrl+alt+s
if ! wait_for 10 saver_on; then
  shot no-saver
  fail "\"Запустить хронитель экрана\" did not start $saver"
fi
sleep 1
shot saver
saver_off
echo "screen saver: $saver started"
if [ "$PLIVONA_DESKTOP" = plasma5 ]; then
  echo "SKIP shutdown: KDE's locker holds the keyboard and the session's user has no password to unlock it"
  echo "PASS"
  exit 0
fi
wait_for 15 saver_up || { shot saver-stays; fail "$saver did not go again"; }

# --- 3. Shutdown through the session manager.
case $PLIVONA_DESKTOP in
  xfce) manager=xfce4-session service=org.xfce.SessionManager ;;
  mate) manager=mate-session service=org.gnome.SessionManager ;; # MATE kept GNOME's name
  lxqt) manager=lxqt-session service=org.lxqt.session ;;
  plasma5) manager=ksmserver service=org.kde.Shutdown ;;
esac
# Nothing here reaches the host's logind: the session's system bus is served
# by a bus daemon of this session, from a folder of its own, and no logind
# owns its name there.
system_address=unix:path=/run/dbus/system_bus_socket
[ "${DBUS_SYSTEM_BUS_ADDRESS:-}" = "$system_address" ] ||
  fail "the session's system bus is ${DBUS_SYSTEM_BUS_ADDRESS:-not set}, not the private one"
system_pid=$(pgrep -u "$(id -u)" -f "dbus-daemon --session --address=$system_address" | head -n1)
[ -n "$system_pid" ] || fail "no private system bus daemon in the session"
dbus-send --system --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
  org.freedesktop.DBus.NameHasOwner string:org.freedesktop.login1 | grep -q 'boolean false' ||
  fail "logind answers on the session's system bus"
[ "$(id -u)" != 0 ] || fail "the session runs as root"
manager_pid=$(owner_pid "$service")
[ -n "$manager_pid" ] || fail "$service is not on the session bus"
[ "$(cat "/proc/$manager_pid/comm")" = "$manager" ] ||
  fail "$service is owned by $(cat "/proc/$manager_pid/comm"), not $manager"

# The program gets a system bus of its own, watched: a call it made to
# logind shows there.
program_bus=$work/program-system-bus
dbus-daemon --session --address="unix:path=$program_bus" --fork --print-pid=5 5>"$work/program-bus.pid" >/dev/null
for _ in $(seq 1 50); do [ -S "$program_bus" ] && break; sleep 0.1; done
program_bus_pid=$(cat "$work/program-bus.pid")
kill "$pid"; wait_exit "$pid" 10 || fail "the program did not end"
dbus-monitor --address "unix:path=$program_bus" "type='method_call'" >"$work/program-system.log" 2>&1 &
monitors=$!
dbus-monitor --system "type='method_call',destination='org.freedesktop.login1'" >"$work/desktop-system.log" 2>&1 &
monitors="$monitors $!"
dbus-monitor --session "type='method_call',destination='$service'" >"$work/session.log" 2>&1 &
monitors="$monitors $!"
trap 'kill ${pid:-} $monitors $program_bus_pid 2>/dev/null; rm -rf "$work"' EXIT
sleep 1
DBUS_SYSTEM_BUS_ADDRESS=unix:path=$program_bus "$bin" >"$work/out.log" 2>&1 &
pid=$!
wait_past_splash
program_names=$(dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
  org.freedesktop.DBus.ListNames | grep -o '":[0-9.]*"' | tr -d '"' | while read -r name; do
    [ "$(owner_pid "$name")" = "$pid" ] && echo "$name"
  done)
[ -n "$program_names" ] || fail "the program is not on the session bus"
shot before-shutdown
xdotool key --clearmodifiers shift+ctrl+p
asked() {
  local name
  for name in $program_names; do
    grep -q "sender=$name -> destination=$service" "$work/session.log" && return 0
  done
  return 1
}
wait_for 10 asked || { shot no-shutdown; fail "the program did not ask $service: $(cat "$work/session.log")"; }
grep -A1 "destination=$service" "$work/session.log" | grep -o 'member=[A-Za-z]*' | sort -u
# The session manager ends the session: it and its window manager go.
wait_for 60 eval '! kill -0 "$manager_pid" 2>/dev/null' || { shot manager-stays; fail "$manager did not end the session"; }
shot session-ended
grep -q 'destination=org.freedesktop.login1' "$work/program-system.log" &&
  fail "the program asked logind itself: $(grep -A1 'destination=org.freedesktop.login1' "$work/program-system.log")"
echo "shutdown: $manager ended the session; logind calls on the session's bus:"
grep -o 'sender=[^ ]* -> destination=org.freedesktop.login1.*member=[A-Za-z]*' "$work/desktop-system.log" | sort -u
echo "PASS"
