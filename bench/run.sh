#!/usr/bin/env bash
# Runs the hotkey and memory benchmark of an existing build on a private X
# session and prints the results.  Builds nothing.
# Usage: bench/run.sh BUILD_DIR [PRESSES] [RUNS]
#   BUILD_DIR  a build made with -DPLIVONA_BENCH=ON, the target bench_hotkey
#              built (it brings plivona, bench_marker, bench_floor, bench_tray)
#   PRESSES    presses per program and target in each run, 30 by default
#   RUNS       runs, each with the programs started afresh, 5 by default
# sxhkd and xbindkeys come from `bash scripts/install-deps.sh --bench`.
set -eu
if [ $# -lt 1 ]; then
  echo "usage: $0 BUILD_DIR [PRESSES] [RUNS]" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
presses=${2:-30}
runs=${3:-5}
for exe in bench/bench_hotkey bench/bench_marker bench/bench_floor bench/bench_tray plivona; do
  if [ ! -x "$build/$exe" ]; then
    echo "run.sh: $build/$exe is missing; build the target bench_hotkey first" >&2
    exit 1
  fi
done
exec "$here/../tests/xsession.sh" "$build/bench/bench_hotkey" \
  --presses "$presses" --runs "$runs" \
  --plivona "$build/plivona" --data "$here/../data" \
  --marker "$build/bench/bench_marker" --floor "$build/bench/bench_floor" \
  --tray "$build/bench/bench_tray"
