#!/usr/bin/env bash
# "Обзор" under Wine: the program chosen in the file dialog goes into its
# field, and from there into Config.pv, as Windows writes paths, with
# backslashes, whatever the path holds (Cyrillic, blanks, & and ^).
# Usage: PLIVONA.exe PROBE.exe DATA-FOLDER
set -u
exe=$1 probe=$2 data=$3
. "$(dirname "$0")/lib.sh"
new_work_folder
cp "$data/pv11.pvh" "$data/sliv.scf" .
mkdir "$work/Тест & ^папка"
cp "$probe" "$work/Тест & ^папка/про ба & ^x.exe"
chosen="Z:$(printf '%s' "$work" | tr / '\\')\\Тест & ^папка\\про ба & ^x.exe"
# The first launch slot is bound, so that applying keeps its path.
write_config "1=Alt+Ctrl" "2=K"

wine "$exe" >"$work/out.log" 2>&1 &
pid=$!
wait_in_tray
click_tray 1 "$(new_tray_icon)"
form1=$(wait_window '^  Plivona V1\.1 {133}[0-9]' 10) || fail "a left click on the tray icon did not bring the editor back"
sleep 1
# Places in the editor's client area, which is the X window under Wine: the
# first page's tab, the first launch slot's path field (Edit1) and its
# "Обзор" (BitBtn1) below the tab bar, and "Прописать кнопки" (BitBtn5).
click_at "$form1" 49 12 # "Запуск программ"
sleep 0.5
click_at "$form1" 686 66 # "Обзор"
dialog=$(wait_window '^Выбор программы$' 15) || fail "the file dialog did not open"
sleep 1
shot_window "$dialog" win32-browse-dialog
wine "$probe" type "$chosen" >/dev/null 2>&1 || fail "the typist failed"
press 13 0 # Enter
wait_no_window '^Выбор программы$' 10 || fail "the file dialog did not take the typed path"
sleep 0.5
shot_window "$form1" win32-browse-form1
# What the field shows, copied from it as a user would.
click_at "$form1" 520 65
press 0x41 2 # Ctrl+A
press 0x43 2 # Ctrl+C
shown=$(wine "$probe" clipboard 2>/dev/null) || fail "nothing was copied from the path field"
[ "$shown" = "$chosen" ] || fail "the path field shows [$shown], not [$chosen]"
cp Config.pv "$work/config.before"
click_at "$form1" 103 314 # "Прописать кнопки"
box=$(wait_window '^  Plivona$' 10) || fail "no message box after applying"
press 13 0
wait_no_window '^  Plivona$' 10 || fail "the message box stayed"
# The file is saved once the box is closed.
wait_file_changed Config.pv "$work/config.before" 10 || fail "Config.pv was not saved"
stored=$(sed -n 12p Config.pv | tr -d '\r' | iconv -f CP1251 -t UTF-8)
[ "$stored" = "$chosen" ] || fail "Config.pv holds [$stored], not [$chosen]"
echo "PASS"
