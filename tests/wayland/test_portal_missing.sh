#!/usr/bin/env bash
# A Wayland session whose desktop portal offers no global shortcuts (here
# KDE's session with the portal started for a desktop it has no backend
# for): nothing claims success.  The start-up pass binds nothing, and
# "Прописать кнопки" fails: error.pvo refuses every binding in its usual
# layout, Config.pv is not written, and no combination fires.  (The added
# line of the box and the report window is read in the X11 system test of
# the same refusal.)
set -u
bin=$1 data=$2 tools=$3
. "$(dirname "$0")/lib.sh"

# The portal starts again when next asked, with the bus's environment: it
# is changed first, so that a client of the session that asks the portal
# while the old one ends (on a slowed session one does) starts the new one.
dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
  org.freedesktop.DBus.UpdateActivationEnvironment dict:string:string:XDG_CURRENT_DESKTOP,none >/dev/null
pkill -f "^/usr/libexec/xdg-desktop-portal$"
for _ in $(seq 1 50); do pgrep -f "^/usr/libexec/xdg-desktop-portal$" >/dev/null || break; sleep 0.1; done
dbus-send --session --print-reply --dest=org.freedesktop.portal.Desktop /org/freedesktop/portal/desktop \
  org.freedesktop.DBus.Properties.Get string:org.freedesktop.portal.GlobalShortcuts string:version \
  >/dev/null 2>&1 && fail "the portal still offers global shortcuts"

new_test_folder
write_marker_script target.sh
start_focus_window
write_config "1=Alt+Ctrl" "2=K" "11=$work/target.sh" "20=F5" "28=$work/target.sh"
QT_QPA_PLATFORM=xcb start_program "$bin"
show_editor
apply_failing
[ "$(echo "$report" | wc -l)" = 31 ] || fail "error.pvo is not in its usual layout: $report"
echo "$report" | grep -qE '^\s*1\s*\|  Alt\+Ctrl\+K  \|  Глюк !!!$' || fail "error.pvo does not refuse launch 1: $report"
echo "$report" | grep -qE '^\s*1\s*\|  Нет\+F5  \|  Глюк !!!$' || fail "error.pvo does not refuse open 1: $report"
echo "$report" | grep -qx 'Итог->Кнопки не прописаны !!!' || fail "error.pvo does not end as a failure: $report"
refocus
fires marker $CTRL $ALT $KEY_K && fail "Ctrl+Alt+K fired without a global shortcuts service"
fires marker $KEY_F5 && fail "F5 fired without a global shortcuts service"
kill "$pid"; wait_exit "$pid" 10 || fail "the program did not end"
echo "PASS"
