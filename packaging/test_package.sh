#!/usr/bin/env bash
# Builds the Debian package with CPack from a release build of the source
# (its own folder beside the tests' build, built with the same compiler and
# settings; the release build carries Debian's hardening), checks its fields
# and files (the copyright, changelog, manual pages and AppStream metadata
# among them), runs lintian on it (no error, no warning, no hardening
# remark), checks the program's hardening itself, unpacks it into a scratch root and
# starts the unpacked program once through its launcher on a private X
# display: its editor must come up, with the delivered Config.pv in a fresh
# working folder (no error box).
set -u
build=$1 version=$2 source=$3 compiler=$4 contact=$5
fail() { echo "FAIL: $*" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

deb=$(bash "$source/packaging/build_package.sh" "$build" "$source" "$compiler" "$contact" "$tmp/out") ||
  fail "building the package"
echo "package: $(basename "$deb")"

# --- fields ---------------------------------------------------------------
[ "$(dpkg-deb -f "$deb" Package)" = plivona ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "version $(dpkg-deb -f "$deb" Version)"
[ "$(dpkg-deb -f "$deb" Architecture)" = "$(dpkg --print-architecture)" ] || fail "architecture"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
IFS=',' read -ra deps <<<"$depends"
names=()
for d in "${deps[@]}"; do
  names+=("$(sed -E 's/^ *//; s/[ |(].*//' <<<"$d")")
done
for p in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6dbus6 libxcb1 libx11-6 \
  qt6-qpa-plugins qt6-translations-l10n xdg-utils fonts-liberation2; do
  printf '%s\n' "${names[@]}" | grep -qxF "$p" || fail "Depends lacks $p"
done
# Every dependency is met on this machine (the first of alternatives).
for name in "${names[@]}"; do
  dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q "install ok installed" ||
    fail "dependency $name is not installed"
done
# The description: the summary, then the long text line by line.
description=$(dpkg-deb -f "$deb" Description)
[ "$(head -n1 <<<"$description")" = "system-wide hotkeys for programs, commands and folders" ] ||
  fail "summary: $(head -n1 <<<"$description")"
grep -q ';' <<<"$description" && fail "the description has a semicolon: $description"
grep -qx ' Its interface is in Russian.' <<<"$description" || fail "description lines: $description"

# --- lintian: no error, no warning, no remark on the hardening ---------------
lintian -I --fail-on error,warning --tag-display-limit 0 "$deb" >"$tmp/lintian.log" 2>&1 ||
  fail "lintian: $(cat "$tmp/lintian.log")"
grep -E '^[EW]: ' "$tmp/lintian.log" && fail "lintian: $(cat "$tmp/lintian.log")"
grep -F 'hardening-' "$tmp/lintian.log" && fail "lintian on the hardening: $(cat "$tmp/lintian.log")"
echo "lintian: $(grep -c '' "$tmp/lintian.log") remarks below warning"

# --- files ----------------------------------------------------------------
dpkg-deb -x "$deb" "$tmp/root" || fail "cannot unpack"
root=$tmp/root
for f in usr/bin/plivona usr/bin/plivona-launch \
  usr/share/plivona/pv11.pvh usr/share/plivona/sliv.scf usr/share/plivona/Config.pv \
  usr/share/plivona/plivona-autostart.desktop usr/share/applications/org.example.plivona.desktop; do
  [ -f "$root/$f" ] || fail "missing /$f"
done
[ -x "$root/usr/bin/plivona" ] && [ -x "$root/usr/bin/plivona-launch" ] || fail "programs not executable"
# The hardening in the program itself: a position-independent executable,
# bound in full at start with its relocations read-only after that, the
# stack protector and fortified calls of the C library.
readelf -hdlW "$root/usr/bin/plivona" >"$tmp/elf.txt" 2>&1 || fail "readelf: $(cat "$tmp/elf.txt")"
grep -qE 'Type: +DYN' "$tmp/elf.txt" && grep -qE '\(FLAGS_1\).*PIE' "$tmp/elf.txt" || fail "not a PIE"
grep -qE '\(FLAGS_1\).*NOW' "$tmp/elf.txt" || grep -qE '\(FLAGS\).*BIND_NOW' "$tmp/elf.txt" || fail "no bind-now"
grep -q 'GNU_RELRO' "$tmp/elf.txt" || fail "no RELRO"
readelf --dyn-syms -W "$root/usr/bin/plivona" >"$tmp/syms.txt"
grep -q ' __stack_chk_fail' "$tmp/syms.txt" || fail "no stack protector"
grep -qE ' __[a-z0-9_]+_chk(@|$)' "$tmp/syms.txt" || fail "no fortified call"
for f in pv11.pvh sliv.scf Config.pv; do
  cmp -s "$source/data/$f" "$root/usr/share/plivona/$f" || fail "$f differs from data/$f"
done
for size in 16 22 24 32 48 64 128 256; do
  png=$root/usr/share/icons/hicolor/${size}x${size}/apps/plivona.png
  file -b "$png" | grep -q "^PNG image data, $size x $size, 8-bit/color RGBA" ||
    fail "icon $size: $(file -b "$png" 2>&1)"
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/usr/share/applications/org.example.plivona.desktop" \
    "$root/usr/share/plivona/plivona-autostart.desktop" || fail "desktop entries not valid"
fi
grep -q '^Exec=plivona-launch$' "$root/usr/share/applications/org.example.plivona.desktop" || fail "menu entry does not use the launcher"
grep -q '^Icon=plivona$' "$root/usr/share/applications/org.example.plivona.desktop" || fail "menu entry has no icon"

# The copyright, machine-readable, points to the GPL whose text is LICENSE.
doc=$root/usr/share/doc/plivona
copyright=$doc/copyright
[ -f "$copyright" ] || fail "missing /usr/share/doc/plivona/copyright"
head -n1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "copyright is not machine-readable: $(head -n1 "$copyright")"
grep -qx 'License: GPL-3+' "$copyright" || fail "copyright: no GPL-3+ licence"
grep -qF '/usr/share/common-licenses/GPL-3' "$copyright" || fail "copyright does not point to the GPL"
head -n2 "$source/LICENSE" | grep -q 'GNU GENERAL PUBLIC LICENSE' || fail "LICENSE is not the GPL"
grep -q 'Version 3, 29 June 2007' "$source/LICENSE" || fail "LICENSE is not version 3 of the GPL"
if [ -f /usr/share/common-licenses/GPL-3 ]; then
  cmp -s "$source/LICENSE" /usr/share/common-licenses/GPL-3 || fail "LICENSE differs from the GPL-3 text"
fi

# The changelog: gzip without name and time, its latest entry this version.
changelog=$doc/changelog.gz
gzip -t "$changelog" 2>/dev/null || fail "changelog.gz is not gzip"
[ "$(od -An -tx1 -j3 -N5 "$changelog" | tr -d ' ')" = 0000000000 ] ||
  fail "changelog.gz keeps a name or a time"
zcat "$changelog" >"$tmp/changelog"
[ "$(dpkg-parsechangelog -l "$tmp/changelog" -S Version)" = "$version" ] ||
  fail "the changelog's latest entry is $(dpkg-parsechangelog -l "$tmp/changelog" -S Version), not $version"

# The manual pages: gzip without name and time, formatted without a warning,
# each option of the program's --help described.
for page in plivona plivona-launch; do
  gz=$root/usr/share/man/man1/$page.1.gz
  [ -f "$gz" ] || fail "missing /usr/share/man/man1/$page.1.gz"
  [ "$(od -An -tx1 -j3 -N5 "$gz" | tr -d ' ')" = 0000000000 ] || fail "$page.1.gz keeps a name or a time"
  LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$gz" >"$tmp/$page.txt" 2>"$tmp/$page.warn" ||
    fail "man $page: $(cat "$tmp/$page.warn")"
  [ -s "$tmp/$page.warn" ] && fail "man $page: $(cat "$tmp/$page.warn")"
  grep -q "^ *$page - " "$tmp/$page.txt" || fail "man $page: no NAME line"
  grep -qF "Plivona $version" "$tmp/$page.txt" || fail "man $page: not version $version"
done
# What works on which desktop, as the program does it.
grep -qi 'need an X11 session' "$tmp/plivona.txt" && fail "man plivona: hotkeys said to need X11"
for words in 'KDE Plasma 6' 'GNOME 48' 'desktop portal' 'approve the hotkeys' 'layout switch and showing the desktop do nothing'; do
  tr -s ' \n' '  ' <"$tmp/plivona.txt" | grep -qF "$words" || fail "man plivona does not say '$words'"
done
for option in $(env -u DISPLAY "$root/usr/bin/plivona" --help | sed -n 's/^  \(--[a-z-]*\).*/\1/p'); do
  grep -qF -- "$option" "$tmp/plivona.txt" || fail "man plivona does not describe $option"
done
for option in $(sed -n 's/^\(--[a-z-]*\))$/\1/p' "$root/usr/bin/plivona-launch"); do
  grep -qF -- "$option" "$tmp/plivona-launch.txt" || fail "man plivona-launch does not describe $option"
done

# The AppStream metadata: valid, this version, the menu entry and programs
# it names are in the package.
metainfo=$root/usr/share/metainfo/org.example.plivona.metainfo.xml
[ -f "$metainfo" ] || fail "missing AppStream metadata"
appstreamcli validate --no-net --pedantic "$metainfo" >"$tmp/appstream.log" 2>&1 ||
  fail "appstreamcli: $(cat "$tmp/appstream.log")"
grep -qF "<release version=\"$version\"" "$metainfo" || fail "AppStream metadata: no release $version"
description=$(sed -n '/<description>/,/<\/description>/p' "$metainfo" | tr -s ' \n' '  ')
grep -qi 'need an X11 session' <<<"$description" && fail "AppStream metadata: hotkeys said to need X11"
for words in 'Wayland sessions of KDE Plasma and GNOME 48' 'desktop portal' 'approve the hotkeys' 'not on GNOME'; do
  grep -qF "$words" <<<"$description" || fail "AppStream metadata does not say '$words'"
done
desktop_id=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$metainfo")
[ -f "$root/usr/share/applications/$desktop_id" ] || fail "AppStream launchable '$desktop_id' is not installed"
for binary in $(sed -n 's|.*<binary>\(.*\)</binary>.*|\1|p' "$metainfo"); do
  [ -x "$root/usr/bin/$binary" ] || fail "AppStream binary '$binary' is not installed"
done
[ "$(env -u DISPLAY "$root/usr/bin/plivona" --version)" = "Plivona $version" ] || fail "--version of the packaged program"

# --- the unpacked program starts through its launcher ------------------------
mkdir -p "$tmp/home"
cat >"$tmp/session.sh" <<'SESSION'
set -u
. "$1/tests/system/lib.sh"
root=$2 home=$3
HOME=$home XDG_DATA_HOME=$home/data "$root/usr/bin/plivona-launch" >"$home/out.log" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null' EXIT
wait_started 1
# The splash hides, the editor shows and goes to the tray; no error box.
sleep 2.5
xdotool search --onlyvisible --name '^Plivona$' >/dev/null 2>&1 && fail "an error box came up"
[ "$(readlink -f /proc/$pid/cwd)" = "$(readlink -f "$home/data/plivona")" ] || fail "not started in its working folder"
kill -0 $pid 2>/dev/null || fail "the program ended: $(cat "$home/out.log")"
if [ -n "${PLIVONA_SHOT:-}" ]; then
  click_tray 1; sleep 1; import -window root "$PLIVONA_SHOT" 2>/dev/null
fi
echo started
SESSION
"$source/tests/xsession.sh" bash "$tmp/session.sh" "$source" "$root" "$tmp/home" >"$tmp/session.log" 2>&1 ||
  fail "the packaged program: $(cat "$tmp/session.log")"
grep -q '^started$' "$tmp/session.log" || fail "the packaged program: $(cat "$tmp/session.log")"
for f in pv11.pvh sliv.scf Config.pv; do
  cmp -s "$source/data/$f" "$tmp/home/data/plivona/$f" || fail "$f not in the working folder"
done
echo PASS
