#!/usr/bin/env bash
# Makes the template Wine prefix that every Windows test copies: a 64-bit
# prefix, without the Mono and Gecko installers, with the crash dialog off
# (a crashing test would otherwise wait for a click).  Usage: DIR
set -euo pipefail
dir=$1
rm -rf "$dir" "$dir.tmp"
mkdir -p "$dir.tmp"
export WINEPREFIX="$dir.tmp" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY
# Wine's own service processes must not hold ctest's pipes.
wineboot -i </dev/null >"$dir.log" 2>&1
wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
  </dev/null >>"$dir.log" 2>&1
wineserver -k >/dev/null 2>&1 || true
wineserver -w >/dev/null 2>&1 || true
mv "$dir.tmp" "$dir"
echo "wine prefix ready: $dir"
