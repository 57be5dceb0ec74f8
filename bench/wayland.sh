#!/usr/bin/env bash
# Runs the portal benchmark of an existing build in the KDE Plasma Wayland
# session of the Debian 13 tree (built once per machine by
# scripts/build-wayland-tree.sh) and prints the results.  Needs root.
# Usage: bench/wayland.sh BUILD_DIR [PRESSES]
#   BUILD_DIR  a build made with -DPLIVONA_BENCH=ON, the target bench_portal
#              built (it brings plivona, bench_marker and portal_peer)
#   PRESSES    presses per program, 50 by default
set -eu
if [ $# -lt 1 ]; then
  echo "usage: $0 BUILD_DIR [PRESSES]" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
tree=$(bash "$here/scripts/build-wayland-tree.sh")
PLIVONA_WAYLAND_BIND="$build" exec "$here/tests/wayland/session.sh" "$tree" \
  "$build/bench/bench_portal" "$build/plivona" "$here/data" "$build/bench/bench_marker" \
  "$build/tests/wayland/support/portal_peer" "${2:-50}"
