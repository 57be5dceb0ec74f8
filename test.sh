#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in a plain
# build and once under AddressSanitizer and UndefinedBehaviorSanitizer.
# The X11 and system tests run on private Xvfb displays.
set -euo pipefail
cd "$(dirname "$0")"
# Each stage's line tells the minutes and seconds since the start.
stage() { printf '== [%d:%02d] %s\n' $((SECONDS / 60)) $((SECONDS % 60)) "$*"; }
stage "installing what is missing"
bash scripts/install-deps.sh

jobs=$(nproc 2>/dev/null || echo 2)
export CTEST_OUTPUT_ON_FAILURE=1
windows=${PLIVONA_WINDOWS:-1}
[ "$windows" = 0 ] || bash scripts/install-deps.sh --windows

# What takes long on a fresh machine starts first and runs beside the rest:
# Qt for Windows (built once per machine into ~/.cache/plivona, about 40
# minutes with two cores) at the lowest priority, since the Linux tests
# mostly wait; and the trees of the Wayland and X11 desktops, side by side, since
# they mostly download.  Their output goes to build-logs/.
mkdir -p build-logs
background=()
# Each runs in a process group of its own, which a failed run ends.
trap 'for p in "${background[@]}"; do kill -- "-$p" 2>/dev/null || true; done' EXIT
if [ "$windows" != 0 ] && [ ! -f "$(bash scripts/build-qt-mingw.sh --print)/.complete" ]; then
  stage "Qt for Windows: building beside the Linux tests (build-logs/qt-mingw.log)"
  setsid -w nice -n 19 ionice -c 3 bash scripts/build-qt-mingw.sh >build-logs/qt-mingw.log 2>&1 &
  qt_build=$!
  background+=("$qt_build")
fi

# The Wayland tests run the plain build's program in Wayland sessions of
# Debian trees (each built once per machine into ~/.cache/plivona, a minute
# or two and 1-1.5 GB; the host is not changed): KDE Plasma 6.3 and GNOME 48
# of Debian 13, KDE Plasma 6.7, GNOME 51 and sway 1.12 of Debian unstable.
# PLIVONA_WAYLAND=0 leaves them all out of a quick local run,
# PLIVONA_WAYLAND_GNOME=0 the GNOME sessions, PLIVONA_WAYLAND_SID=0 those of
# Debian unstable.
# The X11 desktop tests run it in sessions of Debian 12 trees the same way
# (about two minutes each and 0.8-1.8 GB): Xfce 4.18, MATE 1.26, LXQt 1.2
# and KDE Plasma 5.27, each with its panel, window manager, settings daemon,
# screen saver and session manager.  PLIVONA_X11_DESKTOPS=0 leaves them out.
declare -A tree_option=([kde]=PLIVONA_WAYLAND_TREE [gnome]=PLIVONA_WAYLAND_GNOME_TREE
  [kde-sid]=PLIVONA_WAYLAND_KDE_SID_TREE [gnome-sid]=PLIVONA_WAYLAND_GNOME_SID_TREE
  [sway-sid]=PLIVONA_WAYLAND_SWAY_SID_TREE
  [xfce]=PLIVONA_X11_XFCE_TREE [mate]=PLIVONA_X11_MATE_TREE [lxqt]=PLIVONA_X11_LXQT_TREE
  [plasma5]=PLIVONA_X11_PLASMA5_TREE)
all_trees=(kde gnome kde-sid gnome-sid sway-sid xfce mate lxqt plasma5)
desktops=()
if [ "${PLIVONA_WAYLAND:-1}" != 0 ]; then
  for desktop in kde gnome kde-sid gnome-sid sway-sid; do
    case $desktop in gnome*) [ "${PLIVONA_WAYLAND_GNOME:-1}" != 0 ] || continue ;; esac
    case $desktop in *-sid) [ "${PLIVONA_WAYLAND_SID:-1}" != 0 ] || continue ;; esac
    desktops+=("$desktop")
  done
fi
[ "${PLIVONA_X11_DESKTOPS:-1}" = 0 ] || desktops+=(xfce mate lxqt plasma5)
declare -A tree_build=()
for desktop in "${desktops[@]}"; do
  [ -f "$(bash scripts/build-wayland-tree.sh "$desktop" --print)/.complete" ] && continue
  stage "desktop tree ($desktop): building (build-logs/tree-$desktop.log)"
  setsid -w nice -n 10 bash scripts/build-wayland-tree.sh "$desktop" >"build-logs/tree-$desktop.log" 2>&1 &
  tree_build[$desktop]=$!
  background+=("$!")
done

stage "the core and the seam beside <windows.h> (mingw-w64)"
bash scripts/check-windows-build.sh

# The build knows each tree by its path; the tests wait for the trees.
wayland=()
for desktop in "${all_trees[@]}"; do
  wayland+=(-D"${tree_option[$desktop]}"=)
done
for desktop in "${desktops[@]}"; do
  tree=$(bash scripts/build-wayland-tree.sh "$desktop" --print)
  stage "desktop session ($desktop): $tree"
  wayland+=(-D"${tree_option[$desktop]}"="$tree")
done

stage "plain build"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLIVONA_BENCH=OFF "${wayland[@]}" >/dev/null
cmake --build build -j"$jobs"
for desktop in "${!tree_build[@]}"; do
  if ! wait "${tree_build[$desktop]}"; then
    tail -n 20 "build-logs/tree-$desktop.log" >&2
    stage "the desktop tree ($desktop) did not build (build-logs/tree-$desktop.log)" >&2
    exit 1
  fi
  stage "desktop tree ($desktop): $(grep -o 'ready in .*' "build-logs/tree-$desktop.log" | tail -n1)"
done
(cd build && ctest -j"$jobs" --timeout 300)

stage "AddressSanitizer + UndefinedBehaviorSanitizer build"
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
if [ "$windows" != 0 ]; then
  stage "Windows build under Wine"
  if [ -n "${qt_build:-}" ] && ! wait "$qt_build"; then
    tail -n 30 build-logs/qt-mingw.log >&2
    stage "Qt for Windows did not build (build-logs/qt-mingw.log)" >&2
    exit 1
  fi
  stage "Qt for Windows ready"
  unset ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS
  bash scripts/build-windows.sh
fi
stage "all tests passed"
