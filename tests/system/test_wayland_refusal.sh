#!/usr/bin/env bash
# On a Wayland session an X grab (made on XWayland) never sees a key pressed
# while a Wayland window has the focus, so the program grabs nothing there
# and refuses every hotkey instead of claiming it: "Прописать кнопки" shows
# the error box, which says why in one more line, the report window ends
# with the same line, error.pvo holds the same 31 lines as for any other
# refusal, and Config.pv is not written.  Qt draws on the X display here, as
# it does on XWayland; the session is a Wayland one by XDG_SESSION_TYPE in
# the first round (which names no compositor) and by WAYLAND_DISPLAY in the
# second, with sway's socket named.  The reason's second line says that the
# compositor's own bindings can call plivona --press, and names the file
# beside Config.pv that the pass wrote their lines to.  The texts of the box
# and the window are read as a screen reader reads them (AT-SPI), on a
# private session bus.
set -u
bin=$1 data=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
on_private_bus "$@"

# The texts of the program's first showing window named like $1.
window_texts() {
  /usr/bin/python3 "$here/atspi_texts.py" Plivona "$1" 10
}

new_test_folder
cat > "$work/bound.sh" <<SCRIPT
#!/bin/sh
echo started >> "$work/marker"
SCRIPT
chmod +x "$work/bound.sh"

round=0
for session in XDG_SESSION_TYPE=wayland "WAYLAND_DISPLAY=wayland-plivona-test SWAYSOCK=/run/plivona-none.sock"; do
  round=$((round + 1))
  if [ $round = 1 ]; then
    file=$work/plivona-keys.txt
    refusal="Wayland не даёт прописать кнопки.
Привязки клавиш самого композитора могут вызывать plivona --press ID: кнопки и их ID — в $file."
  else
    file=$work/plivona-sway.conf
    refusal="Sway не даёт прописать кнопки: у него нет портала глобальных кнопок.
Привязки клавиш самого sway могут вызывать plivona --press ID: строки для его конфига (include этого файла) — в $file."
  fi
  write_config "1=Alt+Ctrl" "2=K" "11=$work/bound.sh" "36=Shift+Ctrl" "41=F7" "46=TRUE" \
    "16=Alt" "20=F9" "28=/tmp"
  cp Config.pv "$work/config.before"
  rm -f error.pvo
  env $session QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$bin" >"$work/out.log" 2>&1 &
  pid=$!
  wait_started 1
  [ -f error.pvo ] && fail "($session) the quiet start-up wrote error.pvo"
  # Nothing is grabbed: the press reaches no one.
  xdotool key --clearmodifiers ctrl+alt+k
  sleep 0.5
  [ -f "$work/marker" ] && fail "($session) a press started the bound program"

  wait_no_window '^Form2$' 10 || fail "the splash stayed"
  sleep 0.3
  click_tray 1
  form1=$(wait_window '^  Plivona V1\.1 {133}[0-9]' 10) || fail "the editor did not come back from the tray"
  sleep 0.3
  # "Прописать кнопки" stands on the bottom panel at (22, 299), 163 x 33.
  click_at "$form1" 100 315
  box=$(wait_window '^  Plivona$' 10) || fail "($session) no box after applying"
  shot_window "$box" wayland-box-$round
  texts=$(window_texts '^  Plivona$') || fail "($session) the box cannot be read"
  grep -qFx "    Ошибка в установке кнопок!    " <<<"$texts" \
    || fail "($session) not the failure box: $texts"
  grep -qF "$refusal" <<<"$texts" || fail "($session) the box does not say why: $texts"
  # The lines of the bindings: Ctrl+Shift+F7 is a command's, Alt+F9 an
  # open's, and the information hotkey is always there.
  lines=$(grep -v '^#' "$file") || fail "($session) no file of lines at $file"
  if [ $round = 1 ]; then
    grep -qx "Ctrl+Alt+K: $bin --press [0-9]*" <<<"$lines" && grep -qx "Ctrl+Shift+F7: $bin --press [0-9]*" <<<"$lines" &&
      grep -qx "Alt+F9: $bin --press [0-9]*" <<<"$lines" && grep -qx "Ctrl+Alt+Shift+Return: $bin --press 319" <<<"$lines" ||
      fail "($session) not the lines of the bindings: $lines"
  else
    grep -qx "bindsym --to-code Ctrl+Alt+k exec $bin --press [0-9]*" <<<"$lines" &&
      grep -qx "bindsym --to-code Ctrl+Alt+Shift+Return exec $bin --press 319" <<<"$lines" ||
      fail "($session) not sway's lines of the bindings: $lines"
  fi
  [ "$(wc -l <<<"$lines")" = 4 ] || fail "($session) not one line for each binding: $lines"
  xdotool windowactivate --sync "$box" key --clearmodifiers Return 2>/dev/null

  report=$(wait_window '^PLIVONA V1\.1->ERROR->Message$' 10) || fail "($session) no report window"
  sleep 0.3
  shot_window "$report" wayland-report-$round
  texts=$(window_texts '^PLIVONA V1\.1->ERROR->Message$') || fail "($session) the report cannot be read"
  [ "$(tail -n 3 <<<"$texts")" = "В край писать на мыло.
$refusal" ] || fail "($session) the report does not end with the reason: $(tail -n 4 <<<"$texts")"

  # The file: exactly the report of three refused bindings and a refused
  # information hotkey, apart from its date and system value.
  [ -s error.pvo ] || fail "($session) no error.pvo"
  LC_ALL=C sed -e '1s/\xCE\xF2:.*\r$/\xCE\xF2:DATE\r/' -e '2s/^System: [0-9]*\r$/System: VERSION\r/' \
    error.pvo >"$work/error.pvo.masked"
  cmp "$work/error.pvo.masked" "$here/../support/error-report.pvo" \
    || fail "($session) error.pvo differs: $(iconv -f CP1251 -t UTF-8 error.pvo | cat -A)"
  cmp -s Config.pv "$work/config.before" || fail "($session) Config.pv was written"

  xdotool windowactivate --sync "$report" key --clearmodifiers Escape 2>/dev/null
  wait_no_window '^PLIVONA V1\.1->ERROR->Message$' 10 || fail "the report window stayed"
  # "Выход" stands on the bottom panel at (616, 299), 137 x 33.
  click_at "$form1" 684 315
  expect_clean_exit "$pid" 10 "$work/out.log"
done
echo "PASS"
