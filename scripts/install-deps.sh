#!/usr/bin/env bash
# Installs the Debian 12 packages Plivona needs to build, run and test,
# when any of them is missing.  Needs root (or sudo).  When another package
# manager is at work (an update the system runs by itself), it waits for it
# to finish (PLIVONA_APT_LOCK_TIMEOUT seconds at most, 600 by default).
set -euo pipefail
. "$(dirname "$0")/apt.sh"

packages=(
  g++ cmake make pkg-config libgtest-dev
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
  libx11-dev libxcb1-dev libxcb-xkb-dev libxtst-dev
  xvfb openbox trayer xdotool x11-utils x11-apps fonts-dejavu-core fonts-dejavu-extra fonts-liberation2
  g++-mingw-w64-x86-64-posix
  qt6-translations-l10n xdg-utils
  dpkg-dev file desktop-file-utils lintian appstream man-db
  libxss-dev dbus-daemon python3-dbus python3-gi xscreensaver
  at-spi2-core gir1.2-atspi-2.0
  libwayland-dev libwayland-bin plasma-wayland-protocols
  libsm-dev libice-dev
)
case "${1:-}" in
  --bench) packages+=(sxhkd xbindkeys) ;;
  # The Windows build: Qt's own build tools, and Wine for its tests.
  --windows) packages+=(ninja-build ccache python3 xz-utils wine wine64 nsis unzip) ;;
esac

# A package is missing when apt would install it again: never installed,
# removed (only its configuration left), or stopped half-way through its
# unpacking.  One whose files are in place counts as installed, even while
# dpkg still owes it its configuration or a trigger ("unpacked",
# "half-configured", "triggers-awaited", "triggers-pending"): dpkg finishes
# those by itself, and apt would not install them again.
missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  case ${status##* } in
    installed|unpacked|half-configured|triggers-awaited|triggers-pending) ;;
    *) missing+=("$p") ;;
  esac
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
apt_sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "Please install as root: apt-get install ${missing[*]}" >&2; exit 1; }
  apt_sudo="sudo DEBIAN_FRONTEND=noninteractive"
fi
export DEBIAN_FRONTEND=noninteractive
apt_get_waiting update -qq
apt_get_waiting install -y -qq --no-install-recommends "${missing[@]}"
