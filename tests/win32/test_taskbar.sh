#!/usr/bin/env bash
# plivona.exe on the taskbar, under Wine: the program has one taskbar button,
# "Plivona", while its splash or its editor is on the screen, and none while
# it waits in the tray; the windows keep their own captions.  Showing them
# loads no 3D renderer.  Minimised by
# the window manager, the editor goes to the tray like "Свернуть", and a left
# click on the tray icon brings it back.  Closed with Alt+F4, it leaves no
# button behind.  Usage: PLIVONA.exe PROBE.exe DATA-FOLDER
set -u
exe=$1 probe=$2 data=$3
. "$(dirname "$0")/lib.sh"
new_work_folder
cp "$data/Config.pv" "$data/pv11.pvh" "$data/sliv.scf" .

# The captions of the taskbar buttons, joined by "|" ("(untitled)" for a
# window without one); $1: a window caption to wait for first.
taskbar() {
  wine "$probe" taskbar "$@" 2>/dev/null | tr -d '\r' | paste -sd '|'
}
# Waits up to 6 s until the taskbar shows exactly $1 ("" for no button).
expect_taskbar() {
  local seen
  for _ in $(seq 1 20); do
    seen=$(taskbar)
    [ "$seen" = "$1" ] && return 0
    sleep 0.3
  done
  fail "$2: the taskbar shows [$seen], not [$1]; the top-level windows:
$(wine "$probe" windows 2>/dev/null | tr -d '\r')"
}

# The probe waits for the splash before it looks: the splash shows for two
# seconds only.
taskbar Form2 >"$work/splash-taskbar.txt" &
lister=$!
wine "$exe" >"$work/out.log" 2>&1 &
pid=$!
wait "$lister"
[ "$(cat "$work/splash-taskbar.txt")" = "Plivona" ] \
  || fail "during the splash the taskbar shows [$(cat "$work/splash-taskbar.txt")], not [Plivona]"
wait_in_tray
expect_taskbar "" "in the tray"

icon=$(new_tray_icon) || fail "no tray icon"
click_tray 1 "$icon"
form1=$(wait_window '^  Plivona V1\.1 {133}[0-9]' 10) || fail "a left click on the tray icon did not bring the editor back"
expect_taskbar "Plivona" "with the editor shown"
# Its windows made and shown, the program has loaded no 3D renderer: nothing
# asked Direct3D for the graphics adapter, which under Wine starts Mesa's
# software renderer (tens of megabytes) for a program that draws with GDI.
renderer=$(grep -oE '[^/]*(swrast_dri|libGLX_mesa|libLLVM)[^/]*$' "/proc/$pid/maps" | sort -u | tr '\n' ' ')
[ -z "$renderer" ] || fail "plivona.exe loaded a 3D renderer: $renderer"

# Minimised from the desktop, not by the program's own button.
xdotool windowminimize "$form1"
wait_no_window '^  Plivona V1\.1' 10 || fail "the minimised editor is still on the screen"
expect_taskbar "" "after the editor was minimised"
click_tray 1 "$icon"
form1=$(wait_window '^  Plivona V1\.1 {133}[0-9]' 10) || fail "after a minimise the tray icon did not bring the editor back"
expect_taskbar "Plivona" "with the editor shown again"
shot_window "$form1" win32-taskbar-form1

# Closed with Alt+F4, the editor hides and takes the taskbar button with it;
# the tray icon brings both back.
press 115 1 # Alt+F4
wait_no_window '^  Plivona V1\.1' 10 || fail "Alt+F4 did not close the editor"
expect_taskbar "" "after Alt+F4 on the editor"
click_tray 1 "$icon"
form1=$(wait_window '^  Plivona V1\.1 {133}[0-9]' 10) || fail "after Alt+F4 the tray icon did not bring the editor back"
expect_taskbar "Plivona" "with the editor shown after Alt+F4"
echo "PASS"
