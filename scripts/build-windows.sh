#!/usr/bin/env bash
# Cross-builds Plivona for Windows with mingw-w64 and runs its tests under
# Wine (each test in a copy of a template prefix, on its own Xvfb display).
#
#   scripts/build-windows.sh          static Qt for Windows (built once per
#                                     machine and cached, see build-qt-mingw.sh),
#                                     plivona.exe, its zip and installer, every
#                                     Wine test
#   scripts/build-windows.sh --no-qt  the core and the Win32 system calls
#                                     only, with their Wine tests (no Qt)
set -euo pipefail
cd "$(dirname "$0")/.."
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
jobs=$(nproc 2>/dev/null || echo 2)
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

if [ "${1:-}" = "--no-qt" ]; then
  dir=build-win-api
  toolchain=$PWD/cmake/mingw-w64.cmake
  extra=()
else
  start=$(date +%s)
  prefix=$(bash scripts/build-qt-mingw.sh | tail -n1)
  echo "Qt for Windows: $prefix ($(( $(date +%s) - start )) s)"
  dir=build-win
  toolchain=$prefix/lib/cmake/Qt6/qt.toolchain.cmake
  extra=(-DQT_CHAINLOAD_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64.cmake")
  # The application icon from the host build's drawings, when they are there.
  [ -d build/packaging/icons/hicolor ] && extra+=(-DPLIVONA_ICON_PNG_DIR="$PWD/build/packaging/icons/hicolor")
fi

cmake -S . -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
  -DPLIVONA_BENCH=OFF "${launcher[@]}" "${extra[@]}" >/dev/null
cmake --build "$dir" -j"$jobs"
if [ "$dir" = build-win ]; then
  # The zip and the installer (CPACK_GENERATOR).
  (cd "$dir" && cpack >/dev/null)
  ls -l "$dir"/plivona.exe "$dir"/plivona-*-win64.zip "$dir"/plivona-*-win64.exe
fi
(cd "$dir" && ctest -j"$jobs" --timeout 300 --output-on-failure)
