#!/usr/bin/env bash
# Installs what is missing, builds Plivona and starts it through its launcher
# (packaging/plivona-launch, the one the menu entry uses) in its working
# folder ${XDG_DATA_HOME:-~/.local/share}/plivona, where it keeps Config.pv
# and error.pvo and finds its help file and sliv.scf.  The first time, the
# launcher copies the delivered files there (Config.pv with every binding
# off); it never overwrites the user's.
set -euo pipefail
src="$(cd "$(dirname "$0")" && pwd)"
bash "$src/scripts/install-deps.sh"

cmake -S "$src" -B "$src/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLIVONA_BENCH=OFF >/dev/null
cmake --build "$src/build" -j"$(nproc 2>/dev/null || echo 2)" --target plivona

export PLIVONA_PROGRAM="$src/build/plivona" PLIVONA_DATA_DIR="$src/data"
echo "Plivona's working folder: ${XDG_DATA_HOME:-$HOME/.local/share}/plivona"

# On a Wayland session the desktop portal knows the program by its
# application id, which needs a menu entry of that name: from the source
# tree, one that starts this launcher goes to the user's own menu folder,
# unless an installed one is found.
if [ -n "${WAYLAND_DISPLAY:-}" ] || [ "${XDG_SESSION_TYPE:-}" = wayland ]; then
  entry=org.example.plivona.desktop
  found=
  for dir in "${XDG_DATA_HOME:-$HOME/.local/share}" $(echo "${XDG_DATA_DIRS:-/usr/local/share:/usr/share}" | tr ':' ' '); do
    [ -f "$dir/applications/$entry" ] && found=$dir/applications/$entry && break
  done
  if [ -z "$found" ]; then
    mkdir -p "${XDG_DATA_HOME:-$HOME/.local/share}/applications"
    sed "s|^Exec=plivona-launch|Exec=$src/packaging/plivona-launch|" "$src/packaging/$entry" \
      >"${XDG_DATA_HOME:-$HOME/.local/share}/applications/$entry"
    echo "Menu entry for the desktop portal: ${XDG_DATA_HOME:-$HOME/.local/share}/applications/$entry"
  fi
fi

if [ -z "${DISPLAY:-}" ]; then
  echo "No X display here (DISPLAY is not set). Plivona needs an X11 desktop;"
  echo "starting it on a virtual X display (Xvfb with a window manager and a tray) instead."
  XSESSION_ANNOUNCE=Plivona exec "$src/tests/xsession.sh" "$src/packaging/plivona-launch" "$@"
fi
exec "$src/packaging/plivona-launch" "$@"
