#!/usr/bin/env bash
# The program's hotkeys on a GNOME Wayland session (48 or 51), through the desktop
# portal's global shortcuts (run by tests/wayland/gnome/session.sh), with
# real key presses (Mutter's remote-desktop keyboard):
# - with Qt on its Wayland plugin and on XWayland, the start-up pass binds
#   Ctrl+Alt+K and the keys start its program, whether the desktop portal
#   ran before the program or not; once the program has ended
#   GNOME holds the keys no longer, and they start nothing;
# - a trigger the user changed in GNOME's approval (Ctrl+Alt+J in place of
#   Ctrl+Alt+K) is not the slot's combination: the program gives the keys
#   back at once, and neither combination starts anything.
# GNOME asks the user to approve new shortcuts in a dialog; the session
# holds the approval already, where GNOME keeps it.
set -u
bin=$1 data=$2
. "$(cd "$(dirname "$0")" && pwd)/lib.sh"

# Evdev key codes.
ctrl_alt_j=29+56+36
# Presses combination $1 until file $2 shows up, $3 times (default 20).
fires_keys() { press_until "$1" "$2" "${3:-20}"; }

overview() {
  gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell \
    --method org.freedesktop.DBus.Properties.Get org.gnome.Shell OverviewActive 2>&1
}

new_work_folder
# The portal asks the shell to take the keys (GrabAccelerators) and to give
# them back (UngrabAccelerators).
watch_bus "type='method_call',interface='org.gnome.Shell',member='GrabAccelerators'" \
  "type='method_call',interface='org.gnome.Shell',member='UngrabAccelerators'"
# Waits up to 10 s until the shell has had $2 calls of $1.
wait_calls() {
  for _ in $(seq 1 100); do
    [ "$(calls "$1")" -ge "$2" ] && return 0
    sleep 0.1
  done
  return 1
}

cp "$data/pv11.pvh" .
printf '#!/bin/sh\necho "$1" >>%s/marker\n' "$work" >target.sh
chmod +x target.sh
# Launch 1: Ctrl+Alt+K.
write_config "1=Alt+Ctrl" "2=K" "11=$work/target.sh"

# Whether the desktop portal runs on the session bus.
portal_running() {
  gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.NameHasOwner org.freedesktop.portal.Desktop 2>/dev/null | grep -q true
}

approve "<Control><Alt>k"
# The first round starts the program before the portal runs; in the others
# it runs already, as in every real session (Qt's GNOME theme then reads the
# portal's settings on the program's connection first).
portal_running && fail "the portal ran before the program"
for platform in wayland wayland xcb; do
  rm -f marker
  released=$(calls UngrabAccelerators)
  QT_QPA_PLATFORM=$platform start_program "$bin"
  fires_keys $ctrl_alt_k marker ||
    fail "($platform) Ctrl+Alt+K did not start its program (the shell's overview, where no shortcut fires: $(overview)): $(cat out.log)"
  [ "$(calls UngrabAccelerators)" = "$released" ] || fail "($platform) the program gave its keys back while running"
  kill "$pid"; wait_exit "$pid" 10 || fail "($platform) the program did not end"
  wait_calls UngrabAccelerators $((released + 1)) || fail "($platform) GNOME still holds the keys of the ended program"
  rm -f marker
  fires_keys $ctrl_alt_k marker 5 && fail "($platform) Ctrl+Alt+K still started its program after the program ended"
  portal_running || fail "the portal ended with the program"
done

# The user gave the shortcut Ctrl+Alt+J in GNOME's approval.
approve "<Control><Alt>j"
rm -f marker
asked=$(calls GrabAccelerators) released=$(calls UngrabAccelerators)
QT_QPA_PLATFORM=wayland start_program "$bin"
wait_calls GrabAccelerators $((asked + 1)) || fail "the program did not ask for its shortcuts"
wait_calls UngrabAccelerators $((released + 1)) || fail "the program kept the shortcut GNOME gave Ctrl+Alt+J"
kill -0 "$pid" 2>/dev/null || fail "the program ended: $(cat out.log)"
fires_keys $ctrl_alt_j marker 5 && fail "Ctrl+Alt+J, the trigger the user chose, started the program of Ctrl+Alt+K"
fires_keys $ctrl_alt_k marker 5 && fail "Ctrl+Alt+K started its program although GNOME did not bind it"
kill "$pid"; wait_exit "$pid" 10 || fail "the program did not end"
echo "PASS"
