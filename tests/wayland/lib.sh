# Helpers of the Wayland tests (run by tests/wayland/session.sh), beside the
# X11 system tests' own (tests/system/lib.sh) and the focus window's
# (focus_window.sh).  $tools is the folder of fake_keys, focus_window and
# portal_peer.
. "$(dirname "${BASH_SOURCE[0]}")/../system/lib.sh"
. "$(dirname "${BASH_SOURCE[0]}")/focus_window.sh"

component=/component/org_example_plivona

# The evdev codes of the keys the tests press.
CTRL=29 ALT=56 SHIFT=42 RETURN=28 KEY_K=37 KEY_J=36 KEY_L=38 KEY_D=32 KEY_F5=63

kglobalaccel() {
  dbus-send --session --print-reply --dest=org.kde.kglobalaccel "$@" 2>/dev/null
}

# The session's keyboard and mouse: one fake input device for the whole test
# (a device coming and going makes XWayland tell every X11 program).
start_fake_input() {
  coproc FAKE_INPUT { "$tools/fake_keys" -; }
}
fake_input() {
  local answer
  [ -n "${FAKE_INPUT_PID:-}" ] || start_fake_input
  echo "$*" >&"${FAKE_INPUT[1]}"
  read -r -t 10 answer <&"${FAKE_INPUT[0]}" && [ "$answer" = ok ] ||
    fail "the session's keyboard and mouse did not answer"
}

# Presses a combination on the keyboard, by evdev codes, modifiers first.
press() {
  fake_input "$@"
}

# Runs a KWin script (JavaScript, $1) and prints what it logs, one a line:
# each line the script logs as console.info("TAG|" + ...), without "TAG|".
kwin_script() {
  local tag id script
  tag=plivona-script-$(date +%s%N)
  script=$work/.$tag.js
  printf '%s\nconsole.info("%s-end");\n' "${1//TAG/$tag}" "$tag" >"$script"
  id=$(dbus-send --session --print-reply --dest=org.kde.KWin /Scripting org.kde.kwin.Scripting.loadScript \
    string:"$script" string:"$tag" 2>/dev/null | awk '/int32/ {print $2}')
  [ -n "$id" ] || return 1
  dbus-send --session --print-reply --dest=org.kde.KWin "/Scripting/Script$id" org.kde.kwin.Script.run >/dev/null 2>&1
  for _ in $(seq 1 50); do grep -q "$tag-end" /tmp/kwin.log && break; sleep 0.1; done
  dbus-send --session --print-reply --dest=org.kde.KWin /Scripting org.kde.kwin.Scripting.unloadScript \
    string:"$tag" >/dev/null 2>&1
  rm -f "$script"
  sed -n "s/^js: $tag|//p" /tmp/kwin.log
}

# KWin's windows, one a line: caption|class|active|minimized|x,y,width,height
# (true or false each); with "stacking", bottom to top.
kwin_windows() {
  local list='windowList()'
  [ "${1:-}" = stacking ] && list=stackingOrder
  kwin_script "for (const w of workspace.$list)
  console.info(\"TAG|\" + w.caption + \"|\" + w.resourceClass + \"|\" + w.active + \"|\" + w.minimized + \"|\" +
    w.frameGeometry.x + \",\" + w.frameGeometry.y + \",\" + w.frameGeometry.width + \",\" + w.frameGeometry.height);"
}

# KDE Plasma 6.7 asks the user before it binds shortcuts it has not bound
# for the program before ("Global Shortcuts Requested"; 6.3 binds them at
# once).  Answers that dialog as a user does when it is on the screen: once
# it has the focus (a click on its title gives it the focus where it has
# not), Return approves.  Under load the dialog may take the focus late, or
# let a Return pass before it is ready: while it stays up, this tries again,
# five times at most, the last three times with a click on its OK button
# (at its bottom right, left of Cancel; disabled while a shortcut
# conflicts, where only Return approves).  Returns 0 once the dialog has
# gone, 1 when no such dialog shows, 2 when it stayed up (told on stderr,
# with where the dialog's keyboard focus went).  It never ends the
# shell: tests/wayland/approving.sh runs it in a loop beside a test, and a
# loop that ended would leave every later dialog unanswered, each pass then
# waiting its full minute.
kde_asks=$(kwin_wayland --version 2>/dev/null | awk '{split($2, v, "."); print (v[1] > 6 || (v[1] == 6 && v[2] >= 7)) ? 1 : 0}')
# The portal's dialogs, started on demand, log where their keyboard focus
# goes (into the session's log), for a dialog that does not answer.
if [ "$kde_asks" = 1 ]; then
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.UpdateActivationEnvironment dict:string:string:QT_LOGGING_RULES,qt.quick.focus=true \
    >/dev/null 2>&1
fi
approve_dialog() {
  local line caption class active minimized geometry x y w h try i
  [ "$kde_asks" = 1 ] || return 1
  line=$(kwin_windows | grep '^Global Shortcuts Requested|' | head -n1)
  [ -n "$line" ] || return 1
  for try in 1 2 3 4 5; do
    # Until it has the focus: a click on its title every half second.
    for i in $(seq 0 29); do
      [ -n "$line" ] || return 0
      IFS='|' read -r caption class active minimized geometry <<<"$line"
      [ "$active" = true ] && break
      IFS=, read -r x y w h <<<"$geometry"
      [ $((i % 5)) = 0 ] && { fake_input click $((x + w / 2)) $((y + 12)) || return 2; }
      sleep 0.1
      line=$(kwin_windows | grep '^Global Shortcuts Requested|' | head -n1)
    done
    if [ "$try" -ge 3 ]; then
      IFS=, read -r x y w h <<<"$geometry"
      fake_input click $((x + w - 150)) $((y + h - 37)) || return 2
    elif [ "$active" = true ]; then
      # A dialog just given the focus is let settle first: on a loaded
      # session a Return at once was seen to leave it up for good.
      [ "$try" = 1 ] && sleep 1.5
      press $RETURN || return 2
    fi
    for _ in $(seq 1 30); do
      line=$(kwin_windows | grep '^Global Shortcuts Requested|' | head -n1)
      [ -n "$line" ] || return 0
      sleep 0.1
    done
  done
  echo "KDE's dialog \"Global Shortcuts Requested\" did not close on Return nor on OK: $line" >&2
  grep -A2 'qt.quick.focus: .*GlobalShortcutsDialog' /tmp/session.log | tail -n 12 >&2
  return 2
}

# Waits until the desktop lists shortcut $1 of the program, for up to 10 s,
# approving the desktop's dialog where it asks.
wait_shortcut() {
  for i in $(seq 1 100); do
    kglobalaccel "$component" org.kde.kglobalaccel.Component.shortcutNames | grep -q "\"$1\"" && return 0
    [ $((i % 5)) = 0 ] && approve_dialog
    sleep 0.1
  done
  return 1
}

# Waits until the program's splash has gone, as KWin's own list shows it on
# either Qt platform.
wait_splash_gone() {
  for _ in $(seq 1 100); do
    kwin_windows | grep -q '^Form2|' || return 0
    sleep 0.1
  done
  fail "the program's splash stayed"
}

# Waits until the program's splash has gone and its editor waits minimised
# on the taskbar (there is no tray here), as KWin's own list shows them on
# either Qt platform.
wait_editor_on_taskbar() {
  local windows
  for _ in $(seq 1 100); do
    windows=$(kwin_windows)
    if ! echo "$windows" | grep -q '^Form2|' &&
      echo "$windows" | grep -q '^ *Plivona V1\.1 [^|]*|[^|]*|false|true|'; then
      return 0
    fi
    sleep 0.1
  done
  fail "the program's editor did not go to the taskbar: $windows"
}

# Clicks with the left button at client position ($2, $3) of X11 window $1
# through the session's mouse (KWin 6.7 takes XTest input only once the user
# allows it, and then its clicks do not land on XWayland's windows).  The
# window comes to the front first, as the click lands on what is on top
# (the focus window covers the whole screen).
click_at() {
  local X Y
  xdotool windowactivate "$1" 2>/dev/null
  for _ in $(seq 1 50); do [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ] && break; sleep 0.1; done
  eval "$(xdotool getwindowgeometry --shell "$1" | grep -E '^[XY]=')"
  fake_input click $((X + $2)) $((Y + $3))
}

# Where the desktop asks the user to approve new shortcuts (KDE 6.7),
# approves them once the dialog shows; on desktops that do not ask, nothing.
approve_new_shortcuts() {
  [ "$kde_asks" = 1 ] || return 0
  for _ in $(seq 1 50); do
    approve_dialog
    case $? in
      0) return 0 ;;
      2) fail "KDE's dialog \"Global Shortcuts Requested\" did not close on Return" ;;
    esac
    sleep 0.1
  done
  fail "KDE did not ask to approve the program's new shortcuts"
}

# Presses the keys $2... until file $1 has a line, for up to 5 s (the desktop
# lists the shortcuts as soon as they are asked for, before the program has
# checked what it bound).
fires() {
  local file=$1; shift
  for _ in $(seq 1 10); do
    press "$@"
    for _ in 1 2 3 4 5; do
      [ -s "$file" ] && return 0
      sleep 0.1
    done
  done
  return 1
}

# Presses the keys $2... once and tells how many lines file $1 gains within a
# second.
lines_after_press() {
  local file=$1 before; shift
  before=$(cat "$file" 2>/dev/null | wc -l)
  press "$@"
  sleep 1
  echo $(( $(cat "$file" 2>/dev/null | wc -l) - before ))
}

# Starts the session's fake keyboard and mouse, then the focus window
# (focus_window.sh) and waits until it has the keyboard focus.
start_focus_window() {
  start_fake_input
  open_focus_window
}

# Gives the focus back to the focus window with a click near the corner of the
# screen, which it fills (the program's windows show in the middle and
# take the focus when they show).
refocus() {
  fake_input click 1250 1000
  wait_focus_window_active 5 || fail "a click did not give the focus back to the focus window"
}

# Brings the editor of the program (on XWayland) back from the taskbar, where
# it waits as there is no tray here; $form1 is its window.
show_editor() {
  wait_started 1
  wait_no_window '^Form2$' 10 || fail "the splash stayed"
  form1=$(xdotool search --name '^  Plivona V1\.1' | head -n1)
  wait_state "$form1" Iconic || fail "with no tray the editor is $(wm_state "$form1"), not on the taskbar"
  xdotool windowactivate "$form1" 2>/dev/null
  wait_state "$form1" Normal || fail "the editor did not come back from the taskbar"
  sleep 0.5
}

# Clicks the button at ($1, $2) of the editor and closes the box that
# answers with Return on the keyboard.
click_and_close_box() {
  local box
  click_at "$form1" "$1" "$2"
  box=$(wait_window '^  Plivona$' 10) || fail "no box after the click at ($1, $2)"
  click_at "$box" 20 20
  press $RETURN
  wait_no_window '^  Plivona$' 10 || fail "the box did not close"
}

# Presses "Прописать кнопки" in the editor ($form1, shown) for a pass that
# fails: error.pvo is written and Config.pv is not.  $report is error.pvo's
# text.
apply_failing() {
  local inode
  inode=$(stat -c %i Config.pv)
  # "Прописать кнопки" stands on the bottom panel at (22, 299), 163 x 33.
  click_and_close_box 100 315
  wait_file error.pvo || fail "the failed pass wrote no error.pvo"
  [ "$(stat -c %i Config.pv)" = "$inode" ] || fail "the failed pass wrote Config.pv"
  report=$(iconv -f CP1251 -t UTF-8 error.pvo | tr -d '\r')
}

# --- KDE 6.7's dialog "Global Shortcuts Requested", answered or not --------

# Waits until KDE's dialog is listed with the keyboard, for up to $1 s.
wait_dialog() {
  local line
  for _ in $(seq 1 $(($1 * 10))); do
    line=$(kwin_windows | grep '^Global Shortcuts Requested|' | head -n1)
    [ "$(echo "$line" | cut -d'|' -f3)" = true ] && return 0
    sleep 0.1
  done
  return 1
}
dialog_up() {
  kwin_windows | grep -q '^Global Shortcuts Requested|'
}
# Waits until KDE's dialog has gone, for up to $1 s.
wait_dialog_gone() {
  for _ in $(seq 1 $(($1 * 10))); do
    dialog_up || return 0
    sleep 0.1
  done
  return 1
}
# Waits until KDE keeps shortcut $1 of the program with no key.
wait_kept_no() {
  for _ in $(seq 1 100); do
    grep -qF "$1=none," /root/.config/kglobalshortcutsrc 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}
# Clicks the dialog's Cancel button (at its bottom right, right of OK) as a
# user does once the dialog is up; a click the dialog lets pass before it
# is ready is repeated, three times at most.  $1 names the case.
cancel_dialog() {
  local line caption class active minimized geometry x y w h
  wait_dialog 30 || fail "$1: KDE's dialog did not show"
  # A dialog just given the focus is let settle first (see approve_dialog).
  sleep 1.5
  for _ in 1 2 3; do
    line=$(kwin_windows | grep '^Global Shortcuts Requested|' | head -n1)
    [ -n "$line" ] || return 0
    IFS='|' read -r caption class active minimized geometry <<<"$line"
    IFS=, read -r x y w h <<<"$geometry"
    fake_input click $((x + w - 60)) $((y + h - 37))
    wait_dialog_gone 3 && return 0
  done
  fail "$1: Cancel did not close KDE's dialog: $line"
}
# Clicks "Прописать кнопки" (at (22, 299), 163 x 33, on the bottom panel of
# the editor $form1) and waits until KDE asks, before any box of the pass.
apply_until_asked() {
  local box
  click_at "$form1" 100 315
  for _ in $(seq 1 150); do
    dialog_up && return 0
    box=$(xdotool search --onlyvisible --name '^  Plivona$' 2>/dev/null | head -n1)
    [ -z "$box" ] || fail "$1: \"Прописать кнопки\" answered at once, KDE did not ask again: $(tail -n 3 out.log)"
    sleep 0.1
  done
  fail "$1: \"Прописать кнопки\" got neither KDE's dialog nor a box"
}
# "Прописать кнопки": KDE must ask again; it is approved, and the success
# box is closed.
apply_asked_again() {
  local box
  apply_until_asked "$1"
  approve_new_shortcuts
  box=$(wait_window '^  Plivona$' 20) || fail "$1: no box after the approval"
  click_at "$box" 20 20
  press $RETURN
  wait_no_window '^  Plivona$' 10 || fail "$1: the box did not close"
  [ ! -e error.pvo ] || fail "$1: the pass failed after the approval: $(iconv -f CP1251 -t UTF-8 error.pvo)"
}

# The failure box of a pass ($1 names it): waits up to $2 s for it, checks
# that it says "$3" (the program's error output has the box's text, from
# line $4 of out.log on) and closes it.  Then the report window: error.pvo
# has its 31 lines and marks slot "$5" alone, or with the information
# hotkey where $6 is "and info" (KDE asked about both, and its dialog
# answers the whole set); the window is closed with Escape.
failure_box_and_report() {
  local box report report_window
  box=$(wait_window '^  Plivona$' "$2") || fail "$1: no box"
  for _ in $(seq 1 50); do tail -n +"$4" out.log | grep -q '^Plivona: ' && break; sleep 0.1; done
  tail -n +"$4" out.log | grep -qF "$3" || fail "$1: the box does not say \"$3\": $(tail -n +"$4" out.log)"
  click_at "$box" 20 20
  press $RETURN
  wait_no_window '^  Plivona$' 10 || fail "$1: the box did not close"
  report_window=$(wait_window '^PLIVONA V1\.1->ERROR->Message$' 10) || fail "$1: no report window"
  wait_file error.pvo || fail "$1: no error.pvo"
  report=$(iconv -f CP1251 -t UTF-8 error.pvo | tr -d '\r')
  [ "$(echo "$report" | wc -l)" = 31 ] || fail "$1: error.pvo has $(echo "$report" | wc -l) lines, not 31: $report"
  echo "$report" | grep -qF "|  $5  |  Глюк !!!" || fail "$1: error.pvo does not mark $5: $report"
  local marks=1
  if [ "${6:-}" = "and info" ]; then
    marks=2
    echo "$report" | grep -q '^Инициализация: Глюк !!!' || fail "$1: error.pvo does not mark the information hotkey: $report"
  fi
  [ "$(echo "$report" | grep -c 'Глюк !!!')" = $marks ] || fail "$1: error.pvo marks more than $5: $report"
  click_at "$report_window" 20 20
  press 1 # Escape
  wait_no_window '^PLIVONA V1\.1->ERROR->Message$' 10 || fail "$1: the report window did not close"
  rm -f error.pvo
}
