#!/usr/bin/env bash
# Resident memory of the Windows build under Wine, side by side in one Wine
# prefix and one X session (Xvfb, openbox, trayer): plivona.exe (started in a
# folder with the delivered files), bench_tray.exe (the same windows and
# widgets, with Qt's defaults for them) and bench_tray.exe --tray-only (a
# Qt Widgets program with a tray icon and no window), all three against the
# same static Qt.  Each start runs the three together and reads VmRSS and
# PSS 5 s later; prints each start and the medians with the ratios.
# Usage: bench/wine-memory.sh BUILD_DIR [STARTS]
#   BUILD_DIR  the Windows build (build-win) with plivona and bench_tray built:
#              cmake -DPLIVONA_BENCH=ON build-win && cmake --build build-win --target plivona bench_tray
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

names=(plivona.exe bench_tray.exe "bench_tray.exe --tray-only")
: >"$tmp/results"
for start in $(seq 1 "$starts"); do
  pids=()
  (cd "$tmp/work" && exec wine "$build/plivona.exe" >/dev/null 2>&1) &
  pids+=($!)
  wine "$build/bench/bench_tray.exe" >/dev/null 2>&1 &
  pids+=($!)
  wine "$build/bench/bench_tray.exe" --tray-only >/dev/null 2>&1 &
  pids+=($!)
  sleep 5
  line="start $start:"
  for i in 0 1 2; do
    read -r rss pss <<<"$(memory "${pids[$i]}")"
    echo "$i $rss $pss" >>"$tmp/results"
    line+="  ${names[$i]} ${rss}/${pss} kB"
  done
  echo "$line   (VmRSS/PSS)"
  kill "${pids[@]}" 2>/dev/null
  wait "${pids[@]}" 2>/dev/null || true
  pids=()
done

declare -A rss pss
for i in 0 1 2; do
  rss[$i]=$(awk -v i="$i" '$1 == i {print $2}' "$tmp/results" | median)
  pss[$i]=$(awk -v i="$i" '$1 == i {print $3}' "$tmp/results" | median)
  echo "median ${names[$i]}: VmRSS ${rss[$i]} kB, PSS ${pss[$i]} kB"
done
for i in 1 2; do
  awk -v a="${rss[0]}" -v b="${rss[$i]}" -v c="${pss[0]}" -v d="${pss[$i]}" -v n="${names[$i]}" \
    'BEGIN {printf "plivona.exe / %s: VmRSS %.2f, PSS %.2f\n", n, a / b, c / d}'
done
