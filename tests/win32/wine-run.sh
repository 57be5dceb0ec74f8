#!/usr/bin/env bash
# Runs a Windows program under Wine in a fresh copy of the template prefix
# (PLIVONA_WINE_TEMPLATE), with a wineserver of its own, and removes the copy
# afterwards.  Meant to run inside tests/xsession.sh (a display of its own).
# Usage: wine-run.sh PROGRAM.exe [ARGS...]   runs the program with wine
#        wine-run.sh COMMAND [ARGS...]       runs a test script in the prefix
# The exit status is the program's or the command's.
set -u
template=${PLIVONA_WINE_TEMPLATE:?the template prefix (wine-template.sh)}
prefix=$(mktemp -d "${TMPDIR:-/tmp}/plivona-wine-XXXXXX")
cp -a "$template/." "$prefix/"
export WINEPREFIX=$prefix WINEARCH=win64 WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml="
finish() {
  wineserver -k >/dev/null 2>&1
  wineserver -w >/dev/null 2>&1
  rm -rf "$prefix"
}
trap finish EXIT
# The server and the prefix's services start here, with every stream
# redirected: started inside the test they would keep ctest's pipe open.
wineserver -p </dev/null >/dev/null 2>&1
wine wineboot </dev/null >/dev/null 2>&1
case $1 in
  *.exe) wine "$@" ;;
  *) "$@" ;;
esac
