#!/usr/bin/env bash
# Two things the desktop itself takes part in, with real input (XTest):
# 1. the Russian layout switch on Alt+Shift, set the way the desktop's users
#    set it: the information hotkey Ctrl+Alt+Shift+Enter and a "Shift+Alt"
#    binding fire, and Alt+Shift still switches the layout;
# 2. "Запустить хронитель экрана" starts the desktop's own screen saver
#    (xscreensaver, mate-screensaver, KDE's locker), not only the X server's
#    blanking;
# (The shutdown is test_desktop_shutdown.sh: it ends the session.)
set -u
bin=$1 data=$2 keys=$3
. "$(dirname "$0")/lib.sh"
new_test_folder
for name in shift-alt sentinel; do
  printf '#!/bin/sh\necho %s >>"%s/marker"\n' "$name" "$work" >"$name.sh"
  chmod +x "$name.sh"
done
# LaunchSection 1 Ctrl+L (the sentinel), 2 Shift+Alt+K; CommandSection 2
# (the screen saver) on Ctrl+Alt+S.
write_config "1=Ctrl" "2=L" "11=$work/sentinel.sh" "3=Shift+Alt" "4=K" "12=$work/shift-alt.sh" \
  "35=Alt+Ctrl" "40=S" "45=TRUE"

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
    # it with, so the test ends with it on.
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
echo "PASS"
