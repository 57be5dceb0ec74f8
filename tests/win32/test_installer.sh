#!/usr/bin/env bash
# The Windows installer under Wine (run by wine-run.sh inside xsession.sh):
# a silent install puts the program in Program Files and the delivered files
# in the user's folder; the menu entry starts the program there, so that a
# binding from the user's Config.pv works; a second install keeps the user's
# files; started from the menu entry, the program puts back the delivered
# files missing from the user's folder.  Usage: INSTALLER.exe PROBE.exe DATA-FOLDER
set -u
installer=$1 probe=$2 data=$3
. "$(dirname "$0")/lib.sh"
new_work_folder

install() {
  wine "$installer" /S >"$work/install.log" 2>&1 || fail "the installer failed: $(cat "$work/install.log")"
}
program="$WINEPREFIX/drive_c/Program Files/Plivona"
user=$(ls -d "$WINEPREFIX"/drive_c/users/*/AppData/Roaming | grep -v /Public/ | head -n1)
own="$user/Plivona"

install
for f in plivona.exe Config.pv pv11.pvh sliv.scf LICENSE.txt Qt-LGPL-3.txt NOTICE.txt; do
  [ -f "$program/$f" ] || fail "not installed: $f"
done
for f in Config.pv pv11.pvh sliv.scf; do
  cmp -s "$data/$f" "$own/$f" || fail "the user's $f is not the delivered one"
done
link=$(find "$WINEPREFIX/drive_c" -name Plivona.lnk | head -n1)
[ -n "$link" ] || fail "no menu entry"

# The user binds a program; a new install keeps that.
cp "$probe" "$own/проба.exe"
(cd "$own" && write_config "1=Alt+Ctrl" "2=K" "11=проба.exe")
cp "$own/Config.pv" "$work/users-config.pv"
install
cmp -s "$work/users-config.pv" "$own/Config.pv" || fail "the second install changed the user's Config.pv"
cmp -s "$data/Config.pv" "$program/Config.pv" || fail "the installed default changed"

# Started from the menu entry, the program works in the user's folder and
# puts back the delivered files missing there, keeping the user's Config.pv.
rm "$own/pv11.pvh" "$own/sliv.scf"
wine start /unix "$link" >"$work/start.log" 2>&1
wait_in_tray
for f in pv11.pvh sliv.scf; do
  cmp -s "$data/$f" "$own/$f" || fail "the start from the menu entry did not put back $f"
done
cmp -s "$work/users-config.pv" "$own/Config.pv" || fail "the start from the menu entry changed the user's Config.pv"
rm -f "$own/probe-ran.txt"
press 75 3
for _ in $(seq 1 100); do [ -f "$own/probe-ran.txt" ] && break; sleep 0.1; done
[ -f "$own/probe-ran.txt" ] || fail "the binding from the user's Config.pv did not start its program"

# With Config.pv deleted, a start from the menu entry puts the delivered one
# back and shows no error box.
wineserver -k
wineserver -w
rm "$own/Config.pv"
wine start /unix "$link" >"$work/start2.log" 2>&1
wait_in_tray
cmp -s "$data/Config.pv" "$own/Config.pv" || fail "the start from the menu entry did not put back Config.pv"
box=$(wine "$probe" windows 2>/dev/null | tr -d '\r' | grep ' visible #32770 ')
[ -z "$box" ] || fail "a box showed at the start: $box"
echo "PASS"
