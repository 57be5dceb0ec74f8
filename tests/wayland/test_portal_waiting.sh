#!/usr/bin/env bash
# The wait for the desktop's approval, on a KDE Plasma Wayland session (run
# by tests/wayland/session.sh), with Qt on its Wayland plugin and on
# XWayland, for the quiet start-up pass (the editor hidden):
# - KDE 6.7 asks before it binds new shortcuts.  While its dialog "Global
#   Shortcuts Requested" is up, the program says it waits: the editor's
#   caption (on the taskbar) and the tray icon's tooltip tell it, and on
#   XWayland the window "Plivona" shows below the dialog.  On the Wayland
#   plugin no window of the program shows then (KWin put one above the
#   dialog, with the keyboard).  The dialog keeps the keyboard, a Return on
#   it approves, the wait is no longer told, and the combination fires.
#   Each platform runs both ways round, whatever the machine's speed: the
#   dialog first (the program is held still from the desktop's bind until
#   the dialog has the keyboard, as on a machine where the dialog shows at
#   once), and the dialog late (KDE's portal is held still until the
#   program has told the wait).
# - KDE 6.3 answers at once: nothing tells a wait.
set -u
bin=$1 data=$2 tools=$3
. "$(dirname "$0")/lib.sh"

new_work_folder
trap 'kill -CONT ${held:-} 2>/dev/null; kill ${pid:-} ${host:-} ${monitor:-} 2>/dev/null; rm -rf "$work"' EXIT
cp "$data/pv11.pvh" .
printf '#!/bin/sh\necho started >>%s/marker\n' "$work" >target.sh
chmod +x target.sh
start_focus_window

# (KWin lists a caption without its leading blanks.)
waiting_caption='Plivona V1.1 — ждёт, когда рабочий стол разрешит кнопки'
waiting_tip='Plivona ждёт, когда рабочий стол разрешит кнопки.'

# The line of KWin's list $1 for the window captioned $2 exactly.
line_of() {
  echo "$1" | awk -F'|' -v caption="$2" '$1 == caption' | head -n1
}
# The editor's caption as KWin lists it (on the taskbar), empty while KWin
# lists no editor.
editor_caption() {
  kwin_windows | awk -F'|' '$1 ~ /^ *Plivona V1\.1/ {sub(/^ */, "", $1); print $1}' | head -n1
}
# The tray icon's tooltip (its title and text) in the notification area.
tray_tip() {
  dbus-send --session --print-reply --dest="$service" "$path" org.freedesktop.DBus.Properties.Get \
    string:org.kde.StatusNotifierItem string:ToolTip 2>/dev/null | sed -n 's/^ *string "\(.*\)"$/\1/p'
}
# Whether the program tells the wait: in the tray icon's tooltip where a
# notification area runs, else in the editor's caption on the taskbar.
wait_told() {
  if [ -n "${host:-}" ]; then
    tray_tip | grep -qxF "$waiting_tip"
  else
    [ "$(editor_caption)" = "$waiting_caption" ]
  fi
}
# Watches the session bus for the desktop's portal passing a bind to its KDE
# backend; started before the program, so that no bind passes unseen.
watch_binds() {
  rm -f monitor.log
  dbus-monitor --session \
    "type='method_call',interface='org.freedesktop.impl.portal.GlobalShortcuts',member='BindShortcuts'" \
    >monitor.log 2>&1 &
  monitor=$!
  for _ in $(seq 1 100); do grep -q 'member=NameAcquired' monitor.log && return 0; sleep 0.1; done
  fail "dbus-monitor did not start: $(cat monitor.log)"
}
# Holds process $1 still (SIGSTOP) as soon as the bind has passed; "backend"
# is KDE's portal backend (the bind may have started it).  $held is that
# process then.
hold_at_bind() {
  local target=$1
  for _ in $(seq 1 2000); do
    grep -q 'member=BindShortcuts' monitor.log && break
    sleep 0.01
  done
  grep -q 'member=BindShortcuts' monitor.log || fail "the desktop's portal passed no bind to KDE's backend"
  if [ "$target" = backend ]; then
    for _ in $(seq 1 100); do
      target=$(owner_pid org.freedesktop.impl.portal.desktop.kde)
      [ -n "$target" ] && break
      sleep 0.05
    done
    [ -n "$target" ] || fail "KDE's portal backend is not on the bus"
  fi
  kill -STOP "$target"
  held=$target
  kill "$monitor"; wait "$monitor" 2>/dev/null; monitor=
}
release() {
  kill -CONT "$held"; held=
}
# Waits until KDE's dialog is listed and has the keyboard; $dialog is its
# line of KWin's list.
wait_dialog_focused() {
  for _ in $(seq 1 300); do
    dialog=$(line_of "$(kwin_windows)" 'Global Shortcuts Requested')
    [ "$(echo "$dialog" | cut -d'|' -f3)" = true ] && return 0
    sleep 0.1
  done
  fail "($platform, $order) KDE's dialog did not come with the keyboard: $(kwin_windows stacking)"
}
# While KDE's dialog is up: it has the keyboard, nothing of the program is
# on top of it or has the keyboard, and on the Wayland plugin no window of
# the program's own tells the wait.
check_dialog_on_top() {
  local windows waiting dialog
  windows=$(kwin_windows stacking)
  dialog=$(line_of "$windows" 'Global Shortcuts Requested')
  waiting=$(line_of "$windows" Plivona)
  [ -n "$dialog" ] || fail "($platform, $order) KDE's dialog went before it was answered: $windows"
  [ "$(echo "$dialog" | cut -d'|' -f3)" = true ] || fail "($platform, $order) KDE's dialog lost the keyboard: $windows"
  echo "$windows" | awk -F'|' '$1 ~ /^ *Plivona V1\.1|^Form2$|^Plivona$/ && $3 == "true" {exit 1}' ||
    fail "($platform, $order) a window of the program took the keyboard from KDE's dialog: $windows"
  if [ "$platform" = wayland ]; then
    [ -z "$waiting" ] || fail "($platform, $order) a waiting window showed on the Wayland plugin: $windows"
  else
    [ -n "$waiting" ] || fail "($platform, $order) no waiting window while KDE's dialog was up: $windows"
    echo "$windows" | awk -F'|' '$1 == "Plivona" {w = NR} $1 == "Global Shortcuts Requested" {d = NR}
      END {exit !(w < d)}' || fail "($platform, $order) the waiting window is on top of KDE's dialog: $windows"
  fi
  echo "($platform, $order) while KDE asks: $windows" | grep -E 'Plivona|Global Shortcuts' >&2
}
# A Return on the keyboard answers the dialog, which has the keyboard: a
# dialog just given it is let settle first, and on a loaded session a Return
# may come before it is ready, so up to three are pressed, each while the
# dialog still has the keyboard.  A dialog that keeps the keyboard and
# still lets every Return pass (seen on one core shared by two sessions,
# with no window of the program's in front) is answered with its OK button.
answer_with_return() {
  local line
  sleep 1.5
  for _ in 1 2 3; do
    check_dialog_on_top
    press $RETURN
    for _ in $(seq 1 30); do
      line=$(line_of "$(kwin_windows)" 'Global Shortcuts Requested')
      [ -z "$line" ] && return 0
      sleep 0.1
    done
  done
  check_dialog_on_top
  echo "($platform, $order) KDE's dialog kept the keyboard through three Returns; its OK button answers it" >&2
  approve_dialog || fail "($platform, $order) KDE's dialog could not be answered: $(kwin_windows stacking)"
}

if [ "$kde_asks" != 1 ]; then
  for run in wayland:K:$KEY_K xcb:J:$KEY_J; do
    IFS=: read -r platform key code <<<"$run"
    rm -f marker
    write_config "1=Alt+Ctrl" "2=$key" "11=$work/target.sh"
    QT_QPA_PLATFORM=$platform start_program "$bin"
    # The answer comes at once: until the editor waits on the taskbar, KWin
    # lists no waiting window, and the editor's caption tells no wait.
    for _ in $(seq 1 100); do
      windows=$(kwin_windows)
      [ -z "$(line_of "$windows" Plivona)" ] || fail "($platform) a waiting window showed, with no dialog: $windows"
      [ -z "$(line_of "$windows" "$waiting_caption")" ] || fail "($platform) the caption told a wait, with no dialog"
      echo "$windows" | grep -q '^Form2|' || break
      sleep 0.1
    done
    wait_editor_on_taskbar
    windows=$(kwin_windows)
    [ -z "$(line_of "$windows" Plivona)" ] || fail "($platform) a waiting window showed, with no dialog"
    [ -z "$(line_of "$windows" "$waiting_caption")" ] || fail "($platform) the caption told a wait, with no dialog"
    refocus
    fires marker $CTRL $ALT $code || fail "($platform) Ctrl+Alt+$key was bound but did not start its program"
    kill "$pid"; wait_exit "$pid" 10 || fail "($platform) the program did not end"
  done
  echo "PASS"
  exit 0
fi

# Each run binds a combination new to the desktop, which KDE 6.7 asks about.
# The runs with the dialog late have a notification area, and the wait is
# looked for in the tray icon's tooltip there.
for run in wayland:K:$KEY_K:first xcb:J:$KEY_J:first wayland:L:$KEY_L:late xcb:D:$KEY_D:late; do
  IFS=: read -r platform key code order <<<"$run"
  rm -f marker
  write_config "1=Alt+Ctrl" "2=$key" "11=$work/target.sh"
  if [ "$order" = late ] && [ -z "${host:-}" ]; then
    "$tools/tray_host" >host.log 2>&1 &
    host=$!
    for _ in $(seq 1 50); do grep -q '^ready' host.log && break; sleep 0.1; done
    grep -q '^ready' host.log || fail "the notification area did not start: $(cat host.log)"
  fi
  seen=$(grep -c '^item ' host.log 2>/dev/null)
  if [ "$order" = first ]; then
    # The program is held from the bind until KDE's dialog has the
    # keyboard: its wait is told only after the dialog shows.
    watch_binds
    QT_QPA_PLATFORM=$platform start_program "$bin"
    hold_at_bind "$pid"
    wait_dialog_focused
    [ "$(editor_caption)" != "$waiting_caption" ] ||
      fail "($platform, $order) the program told its wait before it was held: the dialog did not come first"
    release
    # Until the program tells its wait, or a window of it shows.
    for _ in $(seq 1 200); do
      wait_told && break
      [ -n "$(line_of "$(kwin_windows)" Plivona)" ] && { sleep 0.5; break; }
      sleep 0.1
    done
    check_dialog_on_top
    # The editor comes to the taskbar once the splash has gone.
    for _ in $(seq 1 200); do wait_told && break; sleep 0.1; done
    wait_told || fail "($platform, $order) the editor's caption did not tell the wait: $(kwin_windows)"
  else
    # KDE's portal is held from the bind until the program has told its
    # wait: the dialog shows after it.
    watch_binds
    QT_QPA_PLATFORM=$platform start_program "$bin"
    for _ in $(seq 1 100); do [ "$(grep -c '^item ' host.log)" -gt "$seen" ] && break; sleep 0.1; done
    read -r _ service path < <(grep '^item ' host.log | tail -n +$((seen + 1)) | head -n1)
    [ -n "${path:-}" ] || fail "($platform) the program showed no icon in the notification area"
    hold_at_bind backend
    for _ in $(seq 1 200); do wait_told && break; sleep 0.1; done
    wait_told || fail "($platform, $order) the tray icon's tooltip did not tell the wait: $(tray_tip)"
    if [ "$platform" = xcb ]; then
      for _ in $(seq 1 50); do [ -n "$(line_of "$(kwin_windows)" Plivona)" ] && break; sleep 0.1; done
      [ -n "$(line_of "$(kwin_windows)" Plivona)" ] || fail "($platform, $order) no waiting window on XWayland"
    fi
    release
    wait_dialog_focused
  fi
  answer_with_return
  # The answer ends the wait: nothing tells it any more.
  for _ in $(seq 1 50); do
    windows=$(kwin_windows)
    [ -z "$(line_of "$windows" Plivona)" ] && ! wait_told && break
    sleep 0.1
  done
  [ -z "$(line_of "$windows" Plivona)" ] || fail "($platform, $order) the waiting window stayed after the approval: $windows"
  ! wait_told || fail "($platform, $order) the wait was still told after the approval"
  [ -n "${host:-}" ] || wait_editor_on_taskbar
  refocus
  fires marker $CTRL $ALT $code || fail "($platform, $order) Ctrl+Alt+$key was bound but did not start its program"
  kill "$pid"; wait_exit "$pid" 10 || fail "($platform) the program did not end"
done
echo "PASS"
