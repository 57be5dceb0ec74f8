#!/usr/bin/env bash
# Compiles the Qt-free core and the system seam's header with the mingw-w64
# cross compiler beside <windows.h>, in both include orders, so that the core
# stays ready for the Windows backend.  Syntax only: nothing is linked.
set -euo pipefail
cd "$(dirname "$0")/.."
cxx=${MINGW_CXX:-x86_64-w64-mingw32-g++-posix}
flags=(-std=c++20 -fsyntax-only -Wall -Wextra -Werror -I. -DPLIVONA_CONTACT_ADDRESS='"x@example.org"')
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

printf '#include <windows.h>\n#include "app/platform/Services.h"\n' >"$tmp/after.cpp"
printf '#include "app/platform/Services.h"\n#include <windows.h>\n' >"$tmp/before.cpp"
"$cxx" "${flags[@]}" "$tmp/after.cpp"
"$cxx" "${flags[@]}" "$tmp/before.cpp"

n=0
for src in bindings/*.cpp registration/*.cpp actions/*.cpp help/*.cpp app/Title.cpp app/CommandLine.cpp \
           app/platform/Services.cpp app/platform/fake/FakeServices.cpp; do
  "$cxx" "${flags[@]}" -include windows.h "$src"
  n=$((n + 1))
done
echo "windows headers: the seam and $n core sources compile with $cxx"
