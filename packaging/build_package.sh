#!/usr/bin/env bash
# Builds the Debian package as it is released, for the package's tests: a
# release build of the source (hardened, see cmake/Hardening.cmake) in
# BUILD/package-release, with the compiler and settings of the tests' build
# BUILD, then CPack into OUT.  Prints the package's path; on a failure, what
# went wrong, and fails.
#   build_package.sh BUILD SOURCE COMPILER CONTACT OUT
set -u
build=$1 source=$2 compiler=$3 contact=$4 out=$5
release=$build/package-release
log=$out/build.log
mkdir -p "$out"
# One build at a time: both package tests build the same folder.
exec 8>"$build/.package-release.lock"
flock 8
cmake -S "$source" -B "$release" -DCMAKE_BUILD_TYPE=Release -DPLIVONA_TESTS=OFF -DPLIVONA_BENCH=OFF \
  -DCMAKE_CXX_COMPILER="$compiler" -DPLIVONA_CONTACT_ADDRESS="$contact" >"$log" 2>&1 ||
  { echo "configuring the release build: $(tail -n 30 "$log")" >&2; exit 1; }
grep -qx 'PLIVONA_HARDENING:BOOL=ON' "$release/CMakeCache.txt" ||
  { echo "the release build is not hardened" >&2; exit 1; }
cmake --build "$release" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" >>"$log" 2>&1 ||
  { echo "the release build: $(tail -n 30 "$log")" >&2; exit 1; }
(cd "$out" && cpack -G DEB --config "$release/CPackConfig.cmake" -B "$out/cpack") >>"$log" 2>&1 ||
  { echo "cpack: $(tail -n 30 "$log")" >&2; exit 1; }
deb=$(ls "$out"/cpack/*.deb 2>/dev/null | head -n1)
[ -n "$deb" ] || { echo "no package: $(tail -n 30 "$log")" >&2; exit 1; }
echo "$deb"
