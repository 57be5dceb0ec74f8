#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in a plain
# build and once under AddressSanitizer and UndefinedBehaviorSanitizer.
# The X11 and system tests run on private Xvfb displays.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/install-deps.sh

jobs=$(nproc 2>/dev/null || echo 2)
export CTEST_OUTPUT_ON_FAILURE=1

echo "== the core and the seam beside <windows.h> (mingw-w64)"
bash scripts/check-windows-build.sh

# The Wayland tests run the plain build's program in a KDE Plasma Wayland
# session of a Debian 13 tree (built once per machine into ~/.cache/plivona,
# about 2-5 minutes and 850 MB; the host is not changed).  PLIVONA_WAYLAND=0
# leaves them out of a quick local run.
wayland=(-DPLIVONA_WAYLAND_TREE=)
if [ "${PLIVONA_WAYLAND:-1}" != 0 ]; then
  echo "== Debian 13 tree with a Wayland desktop"
  wayland=(-DPLIVONA_WAYLAND_TREE="$(bash scripts/build-wayland-tree.sh)")
fi
# A GNOME 48 session of a second tree as well, where that tree is already
# built on this machine (building it costs 3-5 minutes and 1.4 GB more, which
# a fresh machine's run leaves out to stay well inside its time):
# PLIVONA_WAYLAND_GNOME=1 builds it when missing, =0 leaves the session out.
wayland+=(-DPLIVONA_WAYLAND_GNOME_TREE=)
if [ "${PLIVONA_WAYLAND:-1}" != 0 ] && [ "${PLIVONA_WAYLAND_GNOME:-auto}" != 0 ]; then
  gnome=$(bash scripts/build-wayland-tree.sh gnome --print)
  if [ -f "$gnome/.complete" ] || [ "${PLIVONA_WAYLAND_GNOME:-auto}" = 1 ]; then
    echo "== Debian 13 tree with GNOME"
    wayland+=(-DPLIVONA_WAYLAND_GNOME_TREE="$(bash scripts/build-wayland-tree.sh gnome)")
  else
    echo "== no GNOME tree on this machine: the GNOME session is left out (PLIVONA_WAYLAND_GNOME=1 builds it)"
  fi
fi

echo "== plain build"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLIVONA_BENCH=OFF "${wayland[@]}" >/dev/null
cmake --build build -j"$jobs"
(cd build && ctest -j"$jobs" --timeout 300)

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DPLIVONA_SANITIZE=ON -DPLIVONA_BENCH=OFF >/dev/null
cmake --build build-asan -j"$jobs"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:fast_unwind_on_malloc=0"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
(cd build-asan && ctest -j"$jobs" --timeout 600)

# The Windows build: a static Qt for Windows (built once per machine into
# ~/.cache/plivona, about 40 minutes with two cores), plivona.exe, its zip
# and installer, cross-built with mingw-w64 and tested under Wine.
# PLIVONA_WINDOWS=0 leaves it out of a quick local run.
if [ "${PLIVONA_WINDOWS:-1}" != 0 ]; then
  echo "== Windows build under Wine"
  bash scripts/install-deps.sh --windows
  unset ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS
  bash scripts/build-windows.sh
fi
echo "== all tests passed"
