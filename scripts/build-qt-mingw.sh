#!/usr/bin/env bash
# Builds a static Qt for Windows (x86_64, mingw-w64) from Debian's own qt6-base
# source package, once per machine, into a cache directory keyed by the Qt
# version and the build options.  Later runs find the finished prefix and only
# print its path.
#
#   scripts/build-qt-mingw.sh            build (or reuse), print the prefix
#   scripts/build-qt-mingw.sh --print    print the prefix the options map to
#
# Environment: PLIVONA_CACHE (default ~/.cache/plivona), QT_MINGW_JOBS (2).
# Fetching the source needs root (or sudo) for a temporary deb-src entry.
set -euo pipefail
. "$(dirname "$0")/apt.sh"

qt_version=6.4.2
cache=${PLIVONA_CACHE:-$HOME/.cache/plivona}
jobs=${QT_MINGW_JOBS:-2}
cross=x86_64-w64-mingw32

options=(
  -DCMAKE_BUILD_TYPE=Release
  -DBUILD_SHARED_LIBS=OFF
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
  -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_xml=OFF -DFEATURE_dbus=OFF
  -DFEATURE_opengl=OFF -DFEATURE_dynamicgl=OFF -DFEATURE_printsupport=OFF
  -DFEATURE_concurrent=OFF -DFEATURE_testlib=OFF -DFEATURE_vulkan=OFF
  -DFEATURE_zstd=OFF -DFEATURE_icu=OFF -DFEATURE_tabletevent=OFF
  -DFEATURE_jpeg=OFF -DFEATURE_freetype=OFF -DFEATURE_pkg_config=OFF
  -DFEATURE_qmake=OFF -DFEATURE_windeployqt=OFF -DFEATURE_macdeployqt=OFF
  -DFEATURE_androiddeployqt=OFF
  -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_png=OFF
  -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_doubleconversion=OFF
  -DFEATURE_system_libb2=OFF
)
compiler=$(command -v ${cross}-g++-posix || true)
key=$(printf '%s\n' "$qt_version" "${options[@]}" "$($compiler --version 2>/dev/null | head -1)" \
      | sha256sum | cut -c1-12)
prefix="$cache/qt-${qt_version}-mingw-static-$key"

if [ "${1:-}" = "--print" ]; then echo "$prefix"; exit 0; fi
if [ -f "$prefix/.complete" ]; then echo "$prefix"; exit 0; fi

[ -n "$compiler" ] || { echo "missing ${cross}-g++-posix (g++-mingw-w64-x86-64-posix)" >&2; exit 1; }
command -v ninja >/dev/null || { echo "missing ninja (ninja-build)" >&2; exit 1; }
[ -d /usr/lib/x86_64-linux-gnu/cmake/Qt6HostInfo ] || { echo "missing the host Qt tools (qt6-base-dev-tools)" >&2; exit 1; }

work="$cache/qt-${qt_version}-mingw-work-$key"
mkdir -p "$work"
exec 9>"$work/.lock"
flock 9
if [ -f "$prefix/.complete" ]; then echo "$prefix"; exit 0; fi

sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo

# 1. The source, from the same archive the host packages came from.
src=$(ls -d "$work"/qtbase-everywhere-src-${qt_version}* 2>/dev/null | head -1 || true)
if [ -z "$src" ] || [ ! -f "$src/CMakeLists.txt" ]; then
  list=/etc/apt/sources.list.d/plivona-qt-src.sources
  uris=$(apt_archive)
  trap '$sudo rm -f "$list"' EXIT
  printf 'Types: deb-src\nURIs: %s\nSuites: bookworm\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$uris" | $sudo tee "$list" >/dev/null
  apt_sudo=$sudo apt_get_waiting update -qq -o Dir::Etc::sourcelist="$list" -o Dir::Etc::sourceparts=- \
    -o APT::Get::List-Cleanup=0
  (cd "$work" && apt-get source --download-only -qq qt6-base)
  $sudo rm -f "$list"
  trap - EXIT
  dsc=$(ls "$work"/qt6-base_${qt_version}*.dsc | head -1)
  rm -rf "$work/qtbase-src"
  dpkg-source --no-check -x "$dsc" "$work/qtbase-everywhere-src-${qt_version}"
  src="$work/qtbase-everywhere-src-${qt_version}"
fi

# 2. A mingw-w64 toolchain file (the posix thread model: std::thread and friends).
cat > "$work/mingw.cmake" <<TC
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER ${cross}-gcc-posix)
set(CMAKE_CXX_COMPILER ${cross}-g++-posix)
set(CMAKE_RC_COMPILER ${cross}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${cross})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
TC

# 3. Configure, build, install.
cmake -S "$src" -B "$work/build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$work/mingw.cmake" -DCMAKE_INSTALL_PREFIX="$prefix" "${options[@]}"
cmake --build "$work/build" -j "$jobs"
rm -rf "$prefix"
cmake --install "$work/build"
cp "$work/mingw.cmake" "$prefix/mingw.cmake"
touch "$prefix/.complete"
rm -rf "$work/build" "$src"
echo "$prefix"
