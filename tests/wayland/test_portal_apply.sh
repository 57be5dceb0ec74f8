#!/usr/bin/env bash
# The editor's buttons on a KDE Plasma Wayland session (the program on
# XWayland, no tray: the editor waits on the taskbar), with the keys pressed
# on the session's keyboard while another program's Wayland window has the
# focus:
# - "Отключить кнопки" withdraws the program's shortcuts from the desktop,
#   and "Прописать кнопки" binds them again;
# - a combination another program already holds through the portal, and
#   one KWin holds (Alt+F4), make "Прописать кнопки" fail: error.pvo marks
#   those slots, nothing of the pass stays bound, Config.pv is not written,
#   and the other program keeps its combination.
set -u
bin=$1 data=$2 tools=$3
. "$(dirname "$0")/lib.sh"

new_work_folder
trap 'kill ${pid:-} ${peer:-} 2>/dev/null; rm -rf "$work"' EXIT
cp "$data/pv11.pvh" .
printf '#!/bin/sh\necho started >>%s/marker\n' "$work" >target.sh
chmod +x target.sh
start_focus_window

# Another program takes Ctrl+Alt+K first (KDE keeps a key for the program
# that had it even while that program is not running, so this comes first).
# The portal knows a program by its desktop entry, which must name a program
# it can run.
printf '[Desktop Entry]\nType=Application\nName=Portal peer\nExec=%s\n' "$tools/portal_peer" \
  >"$XDG_DATA_HOME/applications/org.example.PortalPeer.desktop"
"$tools/portal_peer" org.example.PortalPeer CTRL+ALT+K >peer.log 2>&1 &
peer=$!
for i in $(seq 1 600); do
  grep -q '^bound' peer.log && break
  [ $((i % 5)) = 0 ] && approve_dialog
  sleep 0.1
done
rm -f marker
press $CTRL $ALT $KEY_K
for _ in $(seq 1 20); do grep -q '^activated' peer.log && break; sleep 0.1; done
grep -q '^activated' peer.log || fail "the other program's Ctrl+Alt+K did not fire: $(cat peer.log)"

# Launch 2 asks for KWin's own Alt+F4.
write_config "1=Alt+Ctrl" "2=K" "11=$work/target.sh" "3=Alt" "4=F4" "12=$work/target.sh" \
  "20=F5" "28=$work/target.sh"
QT_QPA_PLATFORM=xcb start_program "$bin"
approve_new_shortcuts
show_editor
apply_failing
# Launches 1 and 2 (the first rows of the first section) are refused, open 1
# was accepted before the pass was withdrawn as a whole.
echo "$report" | grep -qE '^\s*1\s*\|  Alt\+Ctrl\+K  \|  Глюк !!!$' || fail "error.pvo does not mark launch 1: $report"
echo "$report" | grep -qE '^\s*2\s*\|  Alt\+F4  \|  Глюк !!!$' || fail "error.pvo does not mark launch 2: $report"
echo "$report" | grep -qE '^\s*1\s*\|  Нет\+F5  \|  Впоряде$' || fail "error.pvo marks open 1 as well: $report"
[ "$(echo "$report" | grep -c 'Глюк !!!$')" = 2 ] || fail "error.pvo marks more than launches 1 and 2: $report"
refocus
fires marker $KEY_F5 && fail "F5 stayed bound after the failed pass"
lines=$(grep -c '^activated' peer.log)
press $CTRL $ALT $KEY_K
sleep 1
[ "$(grep -c '^activated' peer.log)" -gt "$lines" ] || fail "the other program lost Ctrl+Alt+K"
[ -s marker ] && fail "Ctrl+Alt+K started the program's target"
kill "$pid"; wait_exit "$pid" 10 || fail "the program did not end"

# Launch 1: Ctrl+Alt+J; open 1: F5.
write_config "1=Alt+Ctrl" "2=J" "11=$work/target.sh" "20=F5" "28=$work/target.sh"
QT_QPA_PLATFORM=xcb start_program "$bin"
wait_shortcut hotkey-CTRL+ALT+J || fail "the program's shortcuts never reached the desktop"
show_editor
refocus
fires marker $CTRL $ALT $KEY_J || fail "Ctrl+Alt+J did not start its program"

# "Отключить кнопки" stands on the bottom panel at (225, 299), 169 x 33.
click_and_close_box 309 315
refocus
rm -f marker
fires marker $CTRL $ALT $KEY_J && fail "Ctrl+Alt+J still fired after \"Отключить кнопки\""
f5s=$(grep -cx "key 16777268" "$focus_log")
fires marker $KEY_F5 && fail "F5 still fired after \"Отключить кнопки\""
[ "$(grep -cx "key 16777268" "$focus_log")" -gt "$f5s" ] || fail "F5 did not reach the focused window once it was free"

# "Прописать кнопки" at (22, 299), 163 x 33, binds them again.
inode=$(stat -c %i Config.pv)
click_and_close_box 100 315
# The save replaces the file with a new one.
for _ in $(seq 1 50); do [ "$(stat -c %i Config.pv)" != "$inode" ] && break; sleep 0.1; done
[ "$(stat -c %i Config.pv)" != "$inode" ] || fail "Config.pv was not saved after a good pass"
refocus
fires marker $KEY_F5 || fail "F5 did not fire after \"Прописать кнопки\""
kill "$pid"; wait_exit "$pid" 10 || fail "the program did not end"

echo "PASS"
