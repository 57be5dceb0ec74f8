#!/usr/bin/env bash
# Runs the benchmarks of an existing build on a private X session and prints
# the results.  Builds nothing.
# Usage: bench/run.sh BUILD_DIR [PRESSES]
#   BUILD_DIR  a build made with -DPLIVONA_BENCH=ON (bench/bench_hotkey,
#              bench/bench_marker, bench/bench_tray; plivona if it is built)
#   PRESSES    presses per tool and target, 30 by default
set -eu
if [ $# -lt 1 ]; then
  echo "usage: $0 BUILD_DIR [PRESSES]" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
presses=${2:-30}
bench="$build/bench/bench_hotkey"
if [ ! -x "$bench" ]; then
  echo "run.sh: $bench is missing; build the target bench_hotkey first" >&2
  exit 1
fi
exec "$here/../tests/xsession.sh" "$bench" --runs "$presses" \
  --plivona "$build/plivona" --data "$here/../data"
