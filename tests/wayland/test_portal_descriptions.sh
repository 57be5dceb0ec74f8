#!/usr/bin/env bash
# What KDE's shortcut settings show beside the program's shortcuts on a KDE
# Plasma Wayland session (run by tests/wayland/session.sh): what each binding
# does (the program it starts, the folder it opens, the command), not the
# page and index of its slot.
set -u
bin=$1 data=$2 tools=$3
. "$(dirname "$0")/lib.sh"

new_test_folder
printf '#!/bin/sh\n' >target.sh
chmod +x target.sh
mkdir folder
# Launch 1: Ctrl+Alt+K; open 1: Ctrl+Alt+J; "Свернуть все": Ctrl+Alt+D.
write_config "1=Alt+Ctrl" "2=K" "11=$work/target.sh" "16=Alt+Ctrl" "20=J" "28=$work/folder" \
  "37=Alt+Ctrl" "42=D" "47=TRUE"
QT_QPA_PLATFORM=wayland start_program "$bin"
wait_shortcut hotkey-CTRL+ALT+D || fail "the program's shortcuts never reached the desktop"
infos=$(kglobalaccel "$component" org.kde.kglobalaccel.Component.allShortcutInfos)
for text in "Запустить target.sh" "Открыть $work/folder" "Свернуть все" "Информация"; do
  echo "$infos" | grep -qF "\"$text\"" || fail "KDE does not show \"$text\": $infos"
done
echo "$infos" | grep -q "индекс" && fail "KDE still shows a slot's page and index: $infos"
kill "$pid"; wait_exit "$pid" 10 || fail "the program did not end"
echo "PASS"
