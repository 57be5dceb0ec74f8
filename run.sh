#!/usr/bin/env bash
# Installs what is missing, builds Plivona and starts it in its working
# folder (${XDG_DATA_HOME:-~/.local/share}/plivona), where it keeps
# Config.pv and error.pvo and finds its help file and sliv.scf.
set -euo pipefail
src="$(cd "$(dirname "$0")" && pwd)"
bash "$src/scripts/install-deps.sh"

cmake -S "$src" -B "$src/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLIVONA_BENCH=OFF >/dev/null
cmake --build "$src/build" -j"$(nproc 2>/dev/null || echo 2)" --target plivona

home="${XDG_DATA_HOME:-$HOME/.local/share}/plivona"
mkdir -p "$home"
for f in pv11.pvh sliv.scf; do
  [ -e "$home/$f" ] || cp "$src/data/$f" "$home/$f"
done
cd "$home"
echo "Plivona's working folder: $home"

if [ -z "${DISPLAY:-}" ]; then
  echo "No X display here (DISPLAY is not set). Plivona needs an X11 desktop;"
  echo "starting it on a virtual X display (Xvfb with a window manager and a tray) instead."
  exec "$src/tests/xsession.sh" "$src/build/plivona"
fi
exec "$src/build/plivona"
