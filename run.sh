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

if [ -z "${DISPLAY:-}" ]; then
  echo "No X display here (DISPLAY is not set). Plivona needs an X11 desktop;"
  echo "starting it on a virtual X display (Xvfb with a window manager and a tray) instead."
  exec "$src/tests/xsession.sh" "$src/packaging/plivona-launch" "$@"
fi
exec "$src/packaging/plivona-launch" "$@"
