#!/usr/bin/env bash
# Installs the Debian 12 packages Plivona needs to build, run and test,
# when any of them is missing.  Needs root (or sudo).
set -euo pipefail

packages=(
  g++ cmake make pkg-config libgtest-dev
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
  libx11-dev libxcb1-dev libxcb-xkb-dev libxtst-dev
  xvfb openbox trayer xdotool x11-utils x11-apps fonts-dejavu-core fonts-dejavu-extra
  g++-mingw-w64-x86-64-posix
  qt6-translations-l10n xdg-utils
  dpkg-dev file desktop-file-utils lintian appstream man-db
  libxss-dev dbus-daemon python3-dbus python3-gi
  at-spi2-core gir1.2-atspi-2.0
  libwayland-dev libwayland-bin plasma-wayland-protocols
)
case "${1:-}" in
  --bench) packages+=(sxhkd xbindkeys) ;;
  # The Windows build: Qt's own build tools, and Wine for its tests.
  --windows) packages+=(ninja-build ccache python3 xz-utils wine wine64 nsis unzip) ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "Please install as root: apt-get install ${missing[*]}" >&2; exit 1; }
  sudo=sudo
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
