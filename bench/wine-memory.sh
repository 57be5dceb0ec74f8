#!/usr/bin/env bash
# Resident memory of the Windows build under Wine, side by side in one Wine
# prefix and one X session (Xvfb, openbox, trayer), all Qt programs against
# the same static Qt: plivona.exe (started in a folder with the delivered
# files); bench_tray.exe, the same windows and widgets with Qt's defaults for
# them; bench_tray.exe --dialogs, those windows made as plivona.exe makes
# them; bench_tray.exe --tray-only, a Qt Widgets program with a tray icon and
# no window; and, when built, bench_win32_tray.exe, a tray program in plain
# Win32.  Each start runs them together and reads VmRSS and PSS 5 s later,
# with the 3D libraries each has mapped; prints each start and the medians
# with the ratios.  PLIVONA_WINE_MEMORY_SMAPS=DIR keeps every smaps there.
# Usage: bench/wine-memory.sh BUILD_DIR [STARTS]
#   BUILD_DIR  the Windows build (build-win) with plivona and the bench programs:
#              cmake -DPLIVONA_BENCH=ON build-win &&
#              cmake --build build-win --target plivona bench_tray bench_win32_tray
#   STARTS     3 by default
set -eu
if [ $# -lt 1 ]; then
  echo "usage: $0 BUILD_DIR [STARTS]" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
starts=${2:-3}
for exe in plivona.exe bench/bench_tray.exe; do
  [ -f "$build/$exe" ] || { echo "wine-memory.sh: $build/$exe is missing" >&2; exit 1; }
done

if [ -z "${PLIVONA_WINE_MEMORY_SESSION:-}" ]; then
  export PLIVONA_WINE_MEMORY_SESSION=1
  exec "$here/../tests/xsession.sh" bash "$0" "$build" "$starts"
fi

tmp=$(mktemp -d)
pids=()
cleanup() {
  [ ${#pids[@]} -gt 0 ] && kill "${pids[@]}" 2>/dev/null
  wineserver -k >/dev/null 2>&1
  wineserver -w >/dev/null 2>&1
  rm -rf "$tmp"
}
trap cleanup EXIT
bash "$here/../tests/win32/wine-template.sh" "$tmp/prefix" >/dev/null
export WINEPREFIX=$tmp/prefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wineserver -p </dev/null >/dev/null 2>&1
wine wineboot </dev/null >/dev/null 2>&1
mkdir "$tmp/work"
cp "$here/../data/Config.pv" "$here/../data/pv11.pvh" "$here/../data/sliv.scf" "$tmp/work/"

# kB of VmRSS and of PSS of process $1.
memory() {
  echo "$(awk '/^VmRSS:/ {print $2}' "/proc/$1/status") $(awk '/^Pss:/ {print $2}' "/proc/$1/smaps_rollup")"
}
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}'; }

# The programs, started together in each round: names, executables and
# arguments.  Each runs from a copy of its own: Wine maps an image whose
# sections are page-aligned in the file straight from it, and two programs
# mapping one file would share its pages and halve each other's PSS.
names=(plivona.exe bench_tray.exe "bench_tray.exe --dialogs" "bench_tray.exe --tray-only")
exes=(plivona.exe bench/bench_tray.exe bench/bench_tray.exe bench/bench_tray.exe)
args=("" "" --dialogs --tray-only)
if [ -f "$build/bench/bench_win32_tray.exe" ]; then
  names+=(bench_win32_tray.exe)
  exes+=(bench/bench_win32_tray.exe)
  args+=("")
fi
count=${#names[@]}
for i in $(seq 0 $((count - 1))); do
  mkdir "$tmp/$i"
  cp "$build/${exes[$i]}" "$tmp/$i/"
done
# The 3D libraries that process $1 has mapped (Direct3D, Wine's and Mesa's
# renderers, Mesa's compiler).
renderers() {
  grep -oE '[^/]*(d3d9|wined3d|swrast_dri|libGLX_mesa|libLLVM)[^/]*$' "/proc/$1/maps" | sort -u | tr '\n' ' '
}
: >"$tmp/results"
for start in $(seq 1 "$starts"); do
  pids=()
  for i in $(seq 0 $((count - 1))); do
    # plivona.exe in a folder with the delivered files, as it is run.
    # shellcheck disable=SC2086
    (cd "$tmp/work" && exec wine "$tmp/$i/${exes[$i]##*/}" ${args[$i]} >/dev/null 2>&1) &
    pids+=($!)
  done
  sleep 5
  echo "start $start (VmRSS/PSS):"
  for i in $(seq 0 $((count - 1))); do
    read -r rss pss <<<"$(memory "${pids[$i]}")"
    echo "$i $rss $pss" >>"$tmp/results"
    printf '  %-28s %7s/%7s kB  %s\n' "${names[$i]}" "$rss" "$pss" "$(renderers "${pids[$i]}")"
    if [ -n "${PLIVONA_WINE_MEMORY_SMAPS:-}" ]; then
      mkdir -p "$PLIVONA_WINE_MEMORY_SMAPS"
      cp "/proc/${pids[$i]}/smaps" "$PLIVONA_WINE_MEMORY_SMAPS/$start-${names[$i]// /}.smaps"
    fi
  done
  kill "${pids[@]}" 2>/dev/null
  wait "${pids[@]}" 2>/dev/null || true
  pids=()
done

declare -A rss pss
for i in $(seq 0 $((count - 1))); do
  rss[$i]=$(awk -v i="$i" '$1 == i {print $2}' "$tmp/results" | median)
  pss[$i]=$(awk -v i="$i" '$1 == i {print $3}' "$tmp/results" | median)
  echo "median ${names[$i]}: VmRSS ${rss[$i]} kB, PSS ${pss[$i]} kB"
done
for i in $(seq 1 $((count - 1))); do
  awk -v a="${rss[0]}" -v b="${rss[$i]}" -v c="${pss[0]}" -v d="${pss[$i]}" -v n="${names[$i]}" \
    'BEGIN {printf "plivona.exe / %s: VmRSS %.2f, PSS %.2f\n", n, a / b, c / d}'
done
