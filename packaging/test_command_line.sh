#!/usr/bin/env bash
# plivona --version and --help print and end at once, without a display:
# with DISPLAY unset and the X11 platform asked for, opening any window would
# end the program with an error instead.
set -u
bin=$1 version=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

out=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$bin" --version 2>&1) || fail "--version ended with status $?: $out"
[ "$out" = "Plivona $version" ] || fail "--version printed: $out"

out=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$bin" --help 2>&1) || fail "--help ended with status $?: $out"
grep -q '^Usage: plivona ' <<<"$out" || fail "--help printed no usage: $out"
grep -q -- '--version' <<<"$out" || fail "--help does not name --version"
grep -q 'Config.pv' <<<"$out" || fail "--help does not name the files"
out=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$bin" -h 2>&1) || fail "-h ended with status $?"
grep -q '^Usage: plivona ' <<<"$out" || fail "-h printed no usage"

# Without those options the program does want its display.
if env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0 timeout 20 "$bin" >/dev/null 2>&1; then
  fail "started without a display"
fi
echo PASS
