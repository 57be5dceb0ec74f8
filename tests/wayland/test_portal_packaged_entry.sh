#!/usr/bin/env bash
# The program installed by a package, on a KDE Plasma Wayland session (run by
# tests/wayland/session.sh): its menu entry org.example.plivona.desktop is in
# /usr/share/applications (one of XDG_DATA_DIRS), none in the user's folder.
# The program must take the package's entry as it is: a user entry of its
# own would hide the package's and start the bare program, outside
# plivona-launch and its working folder.  Its key fires under the package's
# entry.
set -u
bin=$1 data=$2 tools=$3
. "$(dirname "$0")/lib.sh"

name=org.example.plivona.desktop
user_entry=$XDG_DATA_HOME/applications/$name
rm -f "$user_entry"
# The package's entry, as dpkg would install it: a copy of the tree's
# applications folder with it added, over the folder for this session only
# (a private mount namespace; the tree stays as built).
packaged=/tmp/packaged-applications
rm -rf "$packaged"; mkdir -p "$packaged"
cp -a /usr/share/applications/. "$packaged/" 2>/dev/null || true
sed "s|^Exec=plivona-launch|Exec=$PLIVONA_SOURCE/packaging/plivona-launch|" \
  "$PLIVONA_SOURCE/packaging/$name" >"$packaged/$name"
mkdir -p /usr/share/applications
mount --bind "$packaged" /usr/share/applications || fail "could not put the package's entry in place"
trap 'umount /usr/share/applications 2>/dev/null' EXIT
[ -f /usr/share/applications/$name ] || fail "the package's entry is not in /usr/share/applications"

new_test_folder
write_marker_script target.sh
start_focus_window
write_config "1=Alt+Ctrl" "2=K" "11=$work/target.sh"
QT_QPA_PLATFORM=wayland start_program "$bin"
wait_shortcut hotkey-CTRL+ALT+K || fail "the program's shortcut never reached the desktop"
[ -e "$user_entry" ] &&
  fail "the program wrote a menu entry of its own over the package's: $(cat "$user_entry")"
# The splash has gone and the editor waits on the taskbar (no tray here);
# till then a window of the program may take the focus again.
wait_editor_on_taskbar
refocus
fires marker $CTRL $ALT $KEY_K || fail "Ctrl+Alt+K did not fire with the package's menu entry"
[ -e "$user_entry" ] && fail "the program wrote a menu entry of its own over the package's"
kill "$pid"; wait_exit "$pid" 10 || fail "the program did not end"
echo "PASS"
