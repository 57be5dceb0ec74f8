#!/usr/bin/env bash
# The window that says the program waits for the desktop's approval, on a
# KDE Plasma Wayland session (run by tests/wayland/session.sh), with Qt on
# its Wayland plugin and on XWayland, for the quiet start-up pass (the
# editor hidden):
# - KDE 6.7 asks before it binds new shortcuts: while its dialog "Global
#   Shortcuts Requested" is up, the window "Plivona" shows, leaves the focus
#   to the dialog and stays below it; once the dialog is approved the window
#   goes and the combination fires;
# - KDE 6.3 answers at once: no such window shows.
set -u
bin=$1 data=$2 tools=$3
. "$(dirname "$0")/lib.sh"

new_work_folder
cp "$data/pv11.pvh" .
printf '#!/bin/sh\necho started >>%s/marker\n' "$work" >target.sh
chmod +x target.sh
start_focus_window

# The line of KWin's list $1 for the window captioned $2 exactly.
line_of() {
  echo "$1" | awk -F'|' -v caption="$2" '$1 == caption' | head -n1
}

# Each platform binds a combination new to the desktop, which KDE 6.7 asks
# about again.
for run in wayland:K:$KEY_K xcb:J:$KEY_J; do
  IFS=: read -r platform key code <<<"$run"
  rm -f marker
  write_config "1=Alt+Ctrl" "2=$key" "11=$work/target.sh"
  QT_QPA_PLATFORM=$platform start_program "$bin"
  if [ "$kde_asks" != 1 ]; then
    # The answer comes at once: until the editor waits on the taskbar, KWin
    # lists no waiting window.
    for _ in $(seq 1 100); do
      windows=$(kwin_windows)
      [ -z "$(line_of "$windows" Plivona)" ] || fail "($platform) a waiting window showed, with no dialog: $windows"
      echo "$windows" | grep -q '^Form2|' || break
      sleep 0.1
    done
    wait_editor_on_taskbar
    [ -z "$(line_of "$(kwin_windows)" Plivona)" ] || fail "($platform) a waiting window showed, with no dialog"
  else
    for _ in $(seq 1 200); do
      windows=$(kwin_windows)
      [ -n "$(line_of "$windows" 'Global Shortcuts Requested')" ] && break
      sleep 0.1
    done
    [ -n "$(line_of "$windows" 'Global Shortcuts Requested')" ] || fail "($platform) KDE did not ask: $windows"
    for _ in $(seq 1 100); do
      windows=$(kwin_windows stacking)
      [ -n "$(line_of "$windows" Plivona)" ] && break
      sleep 0.1
    done
    waiting=$(line_of "$windows" Plivona)
    dialog=$(line_of "$windows" 'Global Shortcuts Requested')
    [ -n "$waiting" ] || fail "($platform) no waiting window while KDE's dialog was up: $windows"
    [ -n "$dialog" ] || fail "($platform) KDE's dialog went before it was answered: $windows"
    # The dialog keeps the focus, and the waiting window stays below it.
    [ "$(echo "$dialog" | cut -d'|' -f3)" = true ] || fail "($platform) KDE's dialog lost the focus: $windows"
    [ "$(echo "$waiting" | cut -d'|' -f3)" = false ] || fail "($platform) the waiting window took the focus"
    echo "$windows" | awk -F'|' '$1 == "Plivona" {w = NR} $1 == "Global Shortcuts Requested" {d = NR}
      END {exit !(w < d)}' || fail "($platform) the waiting window is on top of KDE's dialog: $windows"
    echo "($platform) while KDE asks: $waiting"
    approve_dialog || fail "($platform) KDE's dialog could not be approved"
    for _ in $(seq 1 50); do
      windows=$(kwin_windows)
      [ -z "$(line_of "$windows" Plivona)" ] && break
      sleep 0.1
    done
    [ -z "$(line_of "$windows" Plivona)" ] || fail "($platform) the waiting window stayed after the approval: $windows"
    wait_editor_on_taskbar
  fi
  refocus
  fires marker $CTRL $ALT $code || fail "($platform) Ctrl+Alt+$key was bound but did not start its program"
  kill "$pid"; wait_exit "$pid" 10 || fail "($platform) the program did not end"
done
echo "PASS"
