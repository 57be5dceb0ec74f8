#!/usr/bin/env bash
# plivona-launch, installed beside a stand-in program: it makes the working
# folder, copies the delivered files there once and never over the user's,
# starts the program in that folder with the arguments given, and switches
# the autostart entry on and off.
set -u
launcher=$1 data=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# The installed layout: bin/plivona-launch, bin/plivona, share/plivona/.
mkdir -p "$tmp/root/bin" "$tmp/root/share/plivona" "$tmp/home"
cp "$launcher" "$tmp/root/bin/plivona-launch"
cp "$data/pv11.pvh" "$data/sliv.scf" "$data/Config.pv" "$(dirname "$launcher")/plivona-autostart.desktop" \
  "$tmp/root/share/plivona/"
cat >"$tmp/root/bin/plivona" <<'STANDIN'
#!/bin/sh
{ pwd; for a in "$@"; do echo "arg:$a"; done; } >"$LAUNCH_LOG"
STANDIN
chmod +x "$tmp/root/bin/plivona" "$tmp/root/bin/plivona-launch"

export HOME="$tmp/home" LAUNCH_LOG="$tmp/log"
unset XDG_DATA_HOME XDG_CONFIG_HOME PLIVONA_PROGRAM PLIVONA_DATA_DIR
work="$HOME/.local/share/plivona"

# First start: the folder and the three files; the program runs in it.
"$tmp/root/bin/plivona-launch" -x "a b" || fail "first start failed"
[ "$(head -n1 "$tmp/log")" = "$work" ] || fail "the program ran in $(head -n1 "$tmp/log")"
[ "$(tail -n +2 "$tmp/log")" = $'arg:-x\narg:a b' ] || fail "arguments: $(tail -n +2 "$tmp/log")"
for f in pv11.pvh sliv.scf Config.pv; do
  cmp -s "$data/$f" "$work/$f" || fail "$f was not copied"
done
[ -w "$work/Config.pv" ] || fail "the copied Config.pv is not writable"

# The user's files stay; a missing one comes back.
printf 'mine\r\n' >"$work/Config.pv"
rm "$work/sliv.scf" "$work/pv11.pvh"
ln -s /nonexistent/target "$work/pv11.pvh"
"$tmp/root/bin/plivona-launch" || fail "second start failed"
[ "$(cat "$work/Config.pv")" = $'mine\r' ] || fail "the user's Config.pv was overwritten"
[ -L "$work/pv11.pvh" ] || fail "the user's link pv11.pvh was replaced"
cmp -s "$data/sliv.scf" "$work/sliv.scf" || fail "the missing sliv.scf was not copied again"

# XDG_DATA_HOME moves the working folder.
XDG_DATA_HOME="$tmp/xdg" "$tmp/root/bin/plivona-launch" || fail "start with XDG_DATA_HOME failed"
[ "$(head -n1 "$tmp/log")" = "$tmp/xdg/plivona" ] || fail "XDG_DATA_HOME not followed"

# --version goes to the program, without a working folder.
XDG_DATA_HOME="$tmp/other" "$tmp/root/bin/plivona-launch" --version || fail "--version failed"
[ "$(tail -n +2 "$tmp/log")" = "arg:--version" ] || fail "--version not handed on"
[ -e "$tmp/other" ] && fail "--version made a working folder"

# The source tree's layout, as ./run.sh starts it.
rm -rf "$work"
PLIVONA_PROGRAM="$tmp/root/bin/plivona" PLIVONA_DATA_DIR="$data" bash "$launcher" || fail "start from the source tree failed"
cmp -s "$data/Config.pv" "$work/Config.pv" || fail "Config.pv not copied from the source tree"

# Autostart on and off.
"$tmp/root/bin/plivona-launch" --autostart >/dev/null || fail "--autostart failed"
cmp -s "$tmp/root/share/plivona/plivona-autostart.desktop" "$HOME/.config/autostart/plivona.desktop" ||
  fail "no autostart entry"
"$tmp/root/bin/plivona-launch" --no-autostart >/dev/null || fail "--no-autostart failed"
[ -e "$HOME/.config/autostart/plivona.desktop" ] && fail "the autostart entry stayed"
echo PASS
