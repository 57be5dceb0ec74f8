#!/usr/bin/env bash
# The Windows zip (cpack -G ZIP in the Windows build folder) holds the
# program, its delivered files and the licences: LICENSE.txt (Plivona's),
# Qt-LGPL-3.txt (Qt's) and NOTICE.txt, which says that Qt is linked in and
# where its source is; the texts have Windows line ends.
# Usage: BUILD-FOLDER SOURCE-FOLDER QT-VERSION
set -u
build=$1 source=$2 qt_version=$3
fail() { echo "FAIL: $*" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

(cd "$tmp" && cpack -G ZIP --config "$build/CPackConfig.cmake" -B "$tmp/out") >"$tmp/cpack.log" 2>&1 ||
  fail "cpack: $(tail -n 30 "$tmp/cpack.log")"
zip=$(ls "$tmp"/out/*.zip 2>/dev/null | head -n1)
[ -n "$zip" ] || fail "no zip: $(tail -n 30 "$tmp/cpack.log")"
unzip -l "$zip"
mkdir "$tmp/x" && unzip -q "$zip" -d "$tmp/x" || fail "cannot unpack $zip"
for f in plivona.exe Config.pv pv11.pvh sliv.scf LICENSE.txt Qt-LGPL-3.txt NOTICE.txt; do
  [ -f "$tmp/x/$f" ] || fail "the zip lacks $f"
done
for pair in "LICENSE:LICENSE.txt" "packaging/windows/LGPL-3:Qt-LGPL-3.txt"; do
  from=${pair%%:*} to=${pair#*:}
  file -b "$tmp/x/$to" | grep -q 'CRLF line terminators' || fail "$to: $(file -b "$tmp/x/$to")"
  tr -d '\r' <"$tmp/x/$to" | cmp -s - "$source/$from" || fail "$to is not $from"
done
grep -q '^ *GNU GENERAL PUBLIC LICENSE' "$tmp/x/LICENSE.txt" || fail "LICENSE.txt is not the GPL"
grep -q '^ *GNU LESSER GENERAL PUBLIC LICENSE' "$tmp/x/Qt-LGPL-3.txt" || fail "Qt-LGPL-3.txt is not the LGPL"
notice=$(tr -d '\r' <"$tmp/x/NOTICE.txt")
for words in "Qt $qt_version libraries" "Lesser General Public" "qt6-base" \
  "qtbase-everywhere-src-$qt_version" "scripts/build-qt-mingw.sh" "version 3 of the License, or"; do
  grep -qF "$words" <<<"$notice" || fail "NOTICE.txt does not say \"$words\""
done
echo PASS
