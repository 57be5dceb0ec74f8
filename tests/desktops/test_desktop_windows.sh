#!/usr/bin/env bash
# Each window of the program on this desktop, reached with real input, and a
# picture of each to look at: the splash, the editor on each of its five
# pages (a click on each tab), the box that answers "Прописать кнопки" with
# a free combination, and the information box (Ctrl+Alt+Shift+Enter).  Each
# window must show (the window manager keeps it Normal), stand whole on the
# screen with its frame, and keep its title as the program named it (a
# window manager that shows a shortened title says so in
# _NET_WM_VISIBLE_NAME).  The five tabs must each bring a page of their own.
# Also runs on plain openbox (tests/xsession.sh, PLIVONA_DESKTOP=openbox),
# where trayer holds the icon.
set -u
bin=$1 data=$2
. "$(dirname "$0")/lib.sh"
new_work_folder
cp "$data/pv11.pvh" .
# Ctrl+Alt+K is free on each of the desktops.
write_config "1=Alt+Ctrl" "2=K" "11=/bin/true"

read -r screen_w screen_h < <(xwininfo -root | awk '/Width:/ {w=$NF} /Height:/ {h=$NF} END {print w, h}')

# Window $1 ($2 names it) shows, stands on the screen with its frame, and its
# title ($3) is the one the window manager shows.
check_window() {
  local win=$1 what=$2 title=$3 x y w h extents left right top bottom visible
  wait_state "$win" Normal || fail "$what is $(wm_state "$win"), not shown"
  read -r x y w h < <(xwininfo -id "$win" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}')
  extents=$(xprop -id "$win" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ,)
  read -r left right top bottom <<<"${extents:-0 0 0 0}"
  [ "$((x - left))" -ge 0 ] && [ "$((y - top))" -ge 0 ] \
    && [ "$((x + w + right))" -le "$screen_w" ] && [ "$((y + h + bottom))" -le "$screen_h" ] \
    || fail "$what ($w x $h at $x,$y, frame $left $right $top $bottom) does not stand whole on the ${screen_w}x$screen_h screen"
  visible=$(xprop -id "$win" -notype _NET_WM_VISIBLE_NAME 2>/dev/null | sed -n 's/^_NET_WM_VISIBLE_NAME = "\(.*\)"$/\1/p')
  [ -z "$visible" ] || [ "$visible" = "$title" ] \
    || fail "the window manager shows the title of $what as \"$visible\", not \"$title\""
  echo "$what: ${w}x$h at $x,$y, frame $left $right $top $bottom"
}

# Saves a picture of window $1 alone, with the frame the window manager put
# around it, as $shots_prefix-$2.png: under a compositing window manager
# (KWin here) the picture of the whole screen may miss the windows.
window_shot() {
  local frame=$1 parent
  while parent=$(xwininfo -id "$frame" -tree 2>/dev/null | awk '/Parent window id:/ {print $4}') \
      && [ -n "$parent" ] && ! xwininfo -id "$parent" | grep -q '(the root window)'; do
    frame=$parent
  done
  xwd -silent -id "$frame" >"$shots_prefix-$2.xwd" 2>/dev/null || return 1
  python3 "$desktops_dir/../support/xwd2png.py" "$shots_prefix-$2.xwd" "$shots_prefix-$2.png" 2>/dev/null || true
}

# Waits up to 10 s for the program to paint window $1: its picture is not
# all one colour, differs from what the screen showed there before (the
# picture $2, taken before the window came) and stays as it is for half a
# second.
wait_painted() {
  local win=$1 before=$2 x y w h under now last="" same=0
  read -r x y w h < <(xwininfo -id "$win" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}')
  under=$(python3 "$desktops_dir/region_sum.py" "$before" "$x" "$y" "$w" "$h")
  for _ in $(seq 1 100); do
    if xwd -silent -id "$win" >"$work/window.xwd" 2>/dev/null; then
      now=$(python3 "$desktops_dir/region_sum.py" "$work/window.xwd" 0 0 "$w" "$h")
      if [ "$now" = "$last" ] && [ "${now% *}" != "${under% *}" ] && [ "${now#* }" = many ]; then
        same=$((same + 1))
        [ "$same" -ge 5 ] && return 0
      else
        same=0
      fi
      last=$now
    fi
    sleep 0.1
  done
  return 1
}

# Whether the screen shows window $1 as the window's own picture has it
# (the picture wait_painted took last): a window whose frame is drawn but
# whose inside the screen does not show fails this, waiting up to 2 s.
on_screen() {
  local win=$1 x y w h mine seen=""
  if [ "$screen_exact" != 1 ]; then
    echo "SKIP the screen's own check of window $win: this tree's Python has no ctypes, and xwd's picture is not to be trusted there"
    return 0
  fi
  read -r x y w h < <(xwininfo -id "$win" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}')
  mine=$(python3 "$desktops_dir/region_sum.py" "$work/window.xwd" 0 0 "$w" "$h")
  for _ in $(seq 1 20); do
    screen_picture "$work/screen.xwd" \
      && seen=$(python3 "$desktops_dir/region_sum.py" "$work/screen.xwd" "$x" "$y" "$w" "$h") \
      && [ "$seen" = "$mine" ] && return 0
    sleep 0.1
  done
  echo "the window's own picture: $mine; the screen there: $seen" >&2
  return 1
}

# Whether window $1 stands above window $2 in the window manager's stacking
# (_NET_CLIENT_LIST_STACKING, from the bottom up), waiting up to 5 s for the
# window manager to raise it.
stands_above() {
  local list upper lower
  upper=$(printf '0x%x' "$1") lower=$(printf '0x%x' "$2")
  for _ in $(seq 1 50); do
    list=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g')
    python3 -c 'import sys; w = [int(v, 16) for v in sys.argv[1].split()]; u, l = int(sys.argv[2], 16), int(sys.argv[3], 16); sys.exit(0 if u in w and l in w and w.index(u) > w.index(l) else 1)' \
      "$list" "$upper" "$lower" && return 0
    sleep 0.1
  done
  echo "stacking, from the bottom up: $list" >&2
  return 1
}

# The splash shows at the start, before the editor goes to the tray.
[ "$PLIVONA_DESKTOP" = openbox ] || before_program
start_program "$bin"
splash=$(wait_window '^Form2$' 20) || fail "no splash at the start"
shot splash
# The splash may already be going: only what it showed while there counts.
if [ "$(wm_state "$splash")" = Normal ]; then
  check_window "$splash" "the splash" Form2
fi
wait_started 1
wait_no_window '^Form2$' 10 || fail "the splash stayed"
wait_no_window '^  Plivona V1\.1' 10 || fail "the editor stayed on the screen after the splash"

if [ "$PLIVONA_DESKTOP" = openbox ]; then
  click_tray 1
else
  wait_tray_icon 20 || fail "no icon of the program on the panel"
  click_icon 1
fi
form1=$(wait_window '^  Plivona V1\.1 {133}[0-9]' 10) || fail "the left click did not bring the editor back"
title=$(xprop -id "$form1" -notype _NET_WM_NAME | sed -n 's/^_NET_WM_NAME = "\(.*\)"$/\1/p')
check_window "$form1" "the editor" "$title"

# The part of the page below the tab bar (the page begins some 26 pixels
# down, whatever the style): its checksum tells the pages apart.
page_sum() {
  xwd -silent -id "$form1" >"$work/editor.xwd" 2>/dev/null || return 1
  python3 "$desktops_dir/region_sum.py" "$work/editor.xwd" 0 60 771 220
}
# Whether the page has changed from $1 within a second.
page_changes() {
  local now
  for _ in $(seq 1 10); do
    now=$(page_sum) && [ "$now" != "$1" ] && { echo "$now"; return 0; }
    sleep 0.1
  done
  return 1
}
# Clicks along the tab bar from left to right, a step narrower than any tab:
# each new page is the next tab's.  The page shown first is the second,
# "Стандартные команды".
tabs=("Запуск программ" "Стандартные команды" "Открытие папок и интернет страниц" "Помощь" "О программе")
first=$(page_sum) || fail "no picture of the editor"
current=$first seen=() xs=()
for x in $(seq 8 24 760); do
  click_at "$form1" "$x" 13
  now=$(page_changes "$current") || continue
  current=$now
  case " ${seen[*]:-} " in *" $now "*) fail "the tab at x $x brought back a page shown before (tabs so far at x ${xs[*]})" ;; esac
  seen+=("$now") xs+=("$x")
  shot "page-${#seen[@]}"
  window_shot "$form1" "page-${#seen[@]}-window"
  echo "tab ${#seen[@]} (\"${tabs[${#seen[@]} - 1]:-?}\") at x $x"
done
[ "${#seen[@]}" = 5 ] || fail "the tab bar gave ${#seen[@]} pages, not 5 (tabs at x ${xs[*]:-})"
[ "${seen[1]}" = "$first" ] || fail "the page shown first is not the second tab's"

# Box $1 (named $2 in failures, titled $3, its pictures named $4, the screen
# before it in $5) stands above the editor, painted and shown whole on the
# screen; Return then answers it.
check_box() {
  local win=$1 name=$2 title=$3 pic=$4 before=$5
  check_window "$win" "$name" "$title"
  stands_above "$win" "$form1" || { shot "$pic"; fail "$name stays under the editor (see $shots_prefix-$pic.png)"; }
  wait_painted "$win" "$before" || { shot "$pic"; fail "$name was not painted (see $shots_prefix-$pic.png)"; }
  on_screen "$win" || { shot "$pic"; fail "the screen does not show the inside of $name (see $shots_prefix-$pic.png)"; }
  shot "$pic"
  window_shot "$win" "$pic-window"
  xdotool windowactivate --sync "$win" key --clearmodifiers Return
}

# "Прописать кнопки" stands on the bottom panel at (22, 299), 163 x 33; with
# a free combination its box answers with success.
screen_picture "$work/before-box.xwd" || fail "no picture of the screen"
click_at "$form1" 100 315
box=$(wait_window '^  Plivona$' 10) || fail "no box after \"Прописать кнопки\""
check_box "$box" "the box after \"Прописать кнопки\"" "  Plivona" apply-box "$work/before-box.xwd"
wait_no_window '^  Plivona$' 10 || fail "Return did not close the box"

screen_picture "$work/before-info.xwd" || fail "no picture of the screen"
xdotool key --clearmodifiers ctrl+alt+shift+Return
info=$(wait_window '^Plivona \(информация\)$' 10) || { shot no-info; fail "Ctrl+Alt+Shift+Enter showed no information box"; }
check_box "$info" "the information box" "Plivona (информация)" info-box "$work/before-info.xwd"
wait_no_window '^Plivona \(информация\)$' 10 || fail "Return did not close the information box"

form1=$(wait_window '^  Plivona V1\.1 {133}[0-9]' 10) || fail "the editor has gone"
key_until_exit "$form1" "$pid" Escape || fail "Escape did not end the program"
expect_clean_exit "$pid" 10 "$work/out.log"
echo "PASS (pictures: $shots_prefix-*.png)"
