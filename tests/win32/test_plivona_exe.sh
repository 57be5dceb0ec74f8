#!/usr/bin/env bash
# plivona.exe under Wine (run by wine-run.sh inside xsession.sh): --help
# describes the Windows program and where it keeps its files; a launch
# binding from Config.pv starts its program on a press made through the
# system's input (SendInput), also while Form1 is hidden in the tray; the
# editor and the report window have fixed dialog frames; the
# information hotkey shows its box, and presses made while it is open are
# lost; a second copy in the same prefix registers nothing, and its loud
# registration writes the same error.pvo as the Linux build
# (tests/system/test_error_report.sh).  Usage: PLIVONA.exe PROBE.exe DATA-FOLDER
set -u
exe=$1 probe=$2 data=$3
. "$(dirname "$0")/lib.sh"
new_work_folder
cp "$data/pv11.pvh" "$data/sliv.scf" .
cp "$probe" "$work/запуск проба.exe"
target="Z:$(printf '%s' "$work" | tr / '\\')\\запуск проба.exe"
write_config "1=Alt+Ctrl" "2=K" "11=$target" "36=Shift+Ctrl" "41=F7" "46=TRUE" "16=Alt" "20=F9" "28=C:\\"

# The command line is answered without a window.
[ "$(wine "$exe" --version 2>/dev/null | tr -d '\r')" = "Plivona 1.1" ] || fail "--version: $(wine "$exe" --version 2>&1)"
help=$(wine "$exe" --help 2>/dev/null | tr -d '\r')
grep -q '^Usage: plivona\.exe ' <<<"$help" || fail "--help did not answer: $help"
# It describes the Windows program: its files in its current folder, the
# installer's menu entry and its folder, no Linux launcher.
grep -q 'current folder' <<<"$help" || fail "--help does not say where the files are: $help"
grep -qF '%APPDATA%\Plivona' <<<"$help" || fail "--help does not name the installed program's folder: $help"
grep -qiE 'plivona-launch|XDG|autostart|~/' <<<"$help" && fail "--help describes the Linux program: $help"

wine "$exe" >"$work/out.log" 2>&1 &
pid=$!
wait_in_tray
xdotool search --onlyvisible --name '^  Plivona V1\.1' >/dev/null 2>&1 && fail "the editor stayed on the screen"
icon=$(new_tray_icon) || fail "no tray icon"
click_tray 1 "$icon"
form1=$(wait_window '^  Plivona V1\.1 {133}[0-9]' 10) || fail "a left click on the tray icon did not bring the editor back"
shot_window "$form1" win32-form1
# The editor's frame is fixed, for Windows and for the X window manager.
expect_fixed_style '  Plivona V1\.1 {133}[0-9].*' "the editor"
expect_fixed_frame "$form1" "the editor" >/dev/null || exit 1

press 75 3 # Alt+Ctrl+K
wait_file "$work/probe-ran.txt" || fail "the press did not start the bound program"
[ "$(head -n1 "$work/probe-ran.txt")" = "$target" ] || fail "started: $(cat "$work/probe-ran.txt")"
[ "$(sed -n 2p "$work/probe-ran.txt")" = 0 ] || fail "the program got parameters"

press 13 7 # Ctrl+Alt+Shift+Enter
box=$(wait_window '^Plivona \(информация\)$' 10) || fail "the information box did not show"
shot_window "$box" win32-info-box
# A press while the box is open is lost, also after the box has closed.
rm -f "$work/probe-ran.txt"
press 75 3
sleep 1
press 13 0 # Enter closes the box
wait_no_window '^Plivona \(информация\)$' 10 || fail "the information box did not close"
sleep 1
[ -f "$work/probe-ran.txt" ] && fail "a press made while the box was open was acted on"

# A second copy in another folder with the same bindings registers nothing;
# asked to register loudly, it reports the failure in error.pvo.
expect_error_report wine "$exe"
report=$(wait_window '^PLIVONA V1\.1->ERROR->Message$' 10) || fail "no report window"
expect_fixed_style 'PLIVONA V1\.1->ERROR->Message' "the report window"
expect_fixed_frame "$report" "the report window" >/dev/null || exit 1
shot_window "$report" win32-report
rm -f "$work/probe-ran.txt"
press 75 3
wait_file "$work/probe-ran.txt" || fail "the first copy lost its binding"
[ -f "$work/second/probe-ran.txt" ] && fail "the second copy acted on the press"
kill -9 "$pid"
wait "$pid" 2>/dev/null
sleep 1
rm -f "$work/probe-ran.txt"
press 75 3
sleep 2
[ -f "$work/probe-ran.txt" ] || [ -f "$work/second/probe-ran.txt" ] && fail "the second copy held the binding"
echo "PASS"
