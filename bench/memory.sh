#!/usr/bin/env bash
# Resident memory 5 s after start of several programs taking turns on one
# private X session (Xvfb, openbox, trayer): two builds of plivona beside the
# minimal tray application, say, measured in the same run.  Each round starts
# every program once, alone, in the order given; plivona gets the benchmark's
# Config.pv (two launch hotkeys) and the delivered help file in a folder of
# its own.  Prints each start's VmRSS and PSS, then the medians and each
# program's ratio to the last one given.  Builds nothing.
# Usage: bench/memory.sh STARTS NAME=PROGRAM [NAME=PROGRAM...]
#   bench/memory.sh 5 before=old/plivona after=build-bench/plivona \
#     tray=build-bench/bench/bench_tray
# PSS splits every shared page among the processes mapping it at that
# moment, so it follows whatever else runs on the machine; compare RSS.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
if [ $# -lt 2 ]; then
  echo "usage: $0 STARTS NAME=PROGRAM [NAME=PROGRAM...]" >&2
  exit 2
fi
if [ -z "${PLIVONA_MEMORY_IN_SESSION:-}" ]; then
  PLIVONA_MEMORY_IN_SESSION=1 exec "$here/../tests/xsession.sh" "$0" "$@"
fi
starts=$1
shift
names=() programs=()
for entry in "$@"; do
  name=${entry%%=*} program=${entry#*=}
  if [ "$name" = "$entry" ] || [ ! -x "$program" ]; then
    echo "memory.sh: '$entry' is not NAME=PROGRAM with a program to run" >&2
    exit 2
  fi
  names+=("$name")
  programs+=("$(cd "$(dirname "$program")" && pwd)/$(basename "$program")")
done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# Config.pv in Windows-1251: "Нет" in every field but the two launch slots.
config() {
  local i none=$'\xCD\xE5\xF2'
  for i in $(seq 0 49); do
    case $i in
      0) printf 'Config*Plvn_V1.0*->Start' ;;
      1 | 3) printf 'Alt+Ctrl' ;;
      2) printf 'B' ;;
      4) printf 'C' ;;
      11 | 12) printf '/bin/true' ;;
      13 | 14 | 15 | 28 | 29 | 30 | 31 | 32 | 33) ;;
      44 | 45 | 46 | 47 | 48) printf 'FALSE' ;;
      49) printf 'End_Config' ;;
      *) printf '%s' "$none" ;;
    esac
    printf '\r\n'
  done
}

median() { sort -n | awk '{v[NR]=$1} END{if (NR%2) print v[(NR+1)/2]; else print (v[NR/2]+v[NR/2+1])/2}'; }

echo "Resident memory 5 s after start, $starts starts each, taking turns (cores: $(nproc), load: $(cut -d' ' -f1-2 /proc/loadavg))"
for round in $(seq 1 "$starts"); do
  for i in "${!names[@]}"; do
    work=$tmp/work
    rm -rf "$work"
    mkdir -p "$work"
    config >"$work/Config.pv"
    cp "$here/../data/pv11.pvh" "$work/"
    (cd "$work" && exec "${programs[$i]}" >"$tmp/log" 2>&1) &
    pid=$!
    sleep 5
    if kill -0 "$pid" 2>/dev/null; then
      rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status")
      pss=$(awk '/^Pss:/ {print $2}' "/proc/$pid/smaps_rollup")
      printf '  start %d  %-12s RSS %6d kB   PSS %6d kB\n' "$round" "${names[$i]}" "$rss" "$pss"
      echo "$rss $pss" >>"$tmp/${names[$i]}.kb"
    else
      printf '  start %d  %-12s did not stay up:\n' "$round" "${names[$i]}"
      sed 's/^/    /' "$tmp/log"
    fi
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
done

last=${names[${#names[@]} - 1]}
[ -s "$tmp/$last.kb" ] || { echo "memory.sh: $last was never measured" >&2; exit 1; }
base=$(cut -d' ' -f1 "$tmp/$last.kb" | median)
basePss=$(cut -d' ' -f2 "$tmp/$last.kb" | median)
echo "Medians (ratio to $last):"
for name in "${names[@]}"; do
  [ -s "$tmp/$name.kb" ] || { printf '  %-12s not measured\n' "$name"; continue; }
  rss=$(cut -d' ' -f1 "$tmp/$name.kb" | median)
  pss=$(cut -d' ' -f2 "$tmp/$name.kb" | median)
  printf '  %-12s RSS %8s kB  %.3f   PSS %8s kB  %.3f\n' "$name" "$rss" \
    "$(awk -v a="$rss" -v b="$base" 'BEGIN{print a / b}')" "$pss" \
    "$(awk -v a="$pss" -v b="$basePss" 'BEGIN{print a / b}')"
done
