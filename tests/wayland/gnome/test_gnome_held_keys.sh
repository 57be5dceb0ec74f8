#!/usr/bin/env bash
# A combination GNOME itself holds (Mutter's Alt+F4, in its settings schema
# org.gnome.desktop.wm.keybindings) on a GNOME 48 Wayland session (run by
# tests/wayland/gnome/session.sh), with real key presses (Mutter's
# remote-desktop keyboard): GNOME's portal would answer it as bound and never
# deliver it, so the program refuses it, and the pass fails as a whole
# without asking the portal anything (GNOME would ask the user to approve
# the rest first): Ctrl+Alt+K of the same pass starts nothing either.
# A combination GNOME does not hold binds as usual.  The session holds
# GNOME's approval of the shortcuts already.
set -u
bin=$1 data=$2
. "$(cd "$(dirname "$0")" && pwd)/lib.sh"

# Launch 2 on Ctrl+Alt+K and launch 1 on Alt+F4 approved.
approve_both() {
  approve_shortcuts CTRL+ALT+K "<Control><Alt>k" "Запуск программ, индекс 2" \
    ALT+F4 "<Alt>F4" "Запуск программ, индекс 1"
}

new_work_folder
watch_bus "type='method_call',interface='org.freedesktop.portal.GlobalShortcuts',member='BindShortcuts'"

gsettings get org.gnome.desktop.wm.keybindings close | grep -q "'<Alt>F4'" ||
  fail "GNOME does not hold Alt+F4 here: $(gsettings get org.gnome.desktop.wm.keybindings close)"
cp "$data/pv11.pvh" .
printf '#!/bin/sh\necho "$1" >>%s/marker\n' "$work" >target.sh
chmod +x target.sh
approve_both

# Launch 1: Alt+F4; launch 2: Ctrl+Alt+K.
write_config "1=Alt" "2=F4" "11=$work/target.sh" "3=Alt+Ctrl" "4=K" "12=$work/target.sh"
QT_QPA_PLATFORM=wayland start_program "$bin"
fires marker 10 && fail "Ctrl+Alt+K fired although its pass, with Alt+F4, failed"
[ "$(binds)" = 0 ] || fail "the program asked GNOME's portal to bind a pass with Alt+F4, which GNOME holds"
kill "$pid"; wait_exit "$pid" 10 || fail "the program did not end"

# Without Alt+F4 the same Ctrl+Alt+K binds and fires.
rm -f marker
write_config "3=Alt+Ctrl" "4=K" "12=$work/target.sh"
QT_QPA_PLATFORM=wayland start_program "$bin"
fires marker 20 || fail "Ctrl+Alt+K did not fire in a pass without Alt+F4: $(cat out.log)"
kill "$pid"; wait_exit "$pid" 10 || fail "the program did not end"
echo "PASS"
