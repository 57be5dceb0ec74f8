#!/usr/bin/env bash
# Makes a Debian tree with a Wayland desktop, once per machine, into a
# cache folder keyed by the suite and the desktop's package list: KDE (KWin
# with XWayland, the desktop portal and its KDE backend, Qt's Wayland plugin)
# or GNOME (gnome-shell, that is Mutter, with XWayland, the portal and its
# GNOME backend, Qt's Wayland plugin), each of Debian 13 (KDE Plasma 6.3,
# GNOME 48) or of Debian unstable (kde-sid, gnome-sid: the newest desktops),
# or sway of Debian unstable (sway-sid: wlroots with XWayland, swaybar as the
# tray host, the portal with its wlroots backend, grim for screenshots).
# The host is not changed: the tree is a folder, entered later in private
# namespaces (tests/wayland/session.sh, tests/wayland/gnome/session.sh,
# tests/wayland/sway/session.sh).
# Later runs find the finished tree and only print its path.  Each tree has
# its own lock, so that two trees build side by side.
#
#   scripts/build-wayland-tree.sh [kde|gnome|kde-sid|gnome-sid|sway-sid]           build (or reuse), print the tree
#   scripts/build-wayland-tree.sh [kde|gnome|kde-sid|gnome-sid|sway-sid] --print   print the folder the list maps to
#
# Environment: PLIVONA_CACHE (default ~/.cache/plivona).  Needs root.
set -euo pipefail

cache=${PLIVONA_CACHE:-$HOME/.cache/plivona}
suite=trixie
desktop=kde
case "${1:-}" in kde|gnome|kde-sid|gnome-sid|sway-sid) desktop=$1; shift ;; esac
case $desktop in *-sid) suite=sid; desktop=${desktop%-sid} ;; esac
case $desktop in
  kde) packages=(
    kwin-wayland xwayland dbus dbus-x11
    xdg-desktop-portal xdg-desktop-portal-kde
    qt6-wayland libqt6dbus6 libqt6widgets6 libqt6gui6 qt6-qpa-plugins
    libxcb1 libxcb-xkb1 libx11-6 libxtst6 libxss1 libwayland-client0
    fonts-dejavu-core x11-utils xdotool procps
    fonts-liberation
  ) ;;
  gnome) packages=(
    gnome-shell xwayland dbus libglib2.0-bin python3-gi
    xdg-desktop-portal xdg-desktop-portal-gnome
    qt6-wayland libqt6dbus6 libqt6widgets6 libqt6gui6 qt6-qpa-plugins
    libxcb1 libxcb-xkb1 libxcb-cursor0 libx11-6 libxtst6 libxss1 libwayland-client0
    fonts-dejavu-core procps
    fonts-liberation
  ) ;;
  sway) packages=(
    sway xwayland dbus grim libxkbcommon-tools x11-utils xdotool
    xdg-desktop-portal xdg-desktop-portal-wlr
    qt6-wayland libqt6dbus6 libqt6widgets6 libqt6gui6 qt6-qpa-plugins
    libxcb1 libxcb-xkb1 libxcb-cursor0 libx11-6 libxtst6 libxss1 libwayland-client0
    fonts-dejavu-core procps
    fonts-liberation
  ) ;;
esac
# The unstable archive's Release is often past its Valid-Until date.
apt_options=()
[ "$suite" = trixie ] || apt_options=(-o Acquire::Check-Valid-Until=false)
key=$(printf '%s\n' "$suite" "${packages[@]}" | sha256sum | cut -c1-12)
tree="$cache/debian-$suite-$desktop-$key"

case "${1:-}" in
  "") ;;
  --print) echo "$tree"; exit 0 ;;
  *) echo "usage: $0 [kde|gnome|kde-sid|gnome-sid|sway-sid] [--print]" >&2; exit 2 ;;
esac
if [ -f "$tree/.complete" ]; then echo "$tree"; exit 0; fi
[ "$(id -u)" -eq 0 ] || { echo "building the Wayland tree needs root" >&2; exit 1; }

mkdir -p "$cache"
exec 9>"$tree.lock"
flock 9
if [ -f "$tree/.complete" ]; then echo "$tree"; exit 0; fi

# The host's apt serves one tree's build at a time.
command -v debootstrap >/dev/null || (
  flock 8
  export DEBIAN_FRONTEND=noninteractive
  command -v debootstrap >/dev/null ||
    { apt-get -o DPkg::Lock::Timeout=600 update -qq &&
      apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends debootstrap; } >&2
) 8>"$cache/.host-apt.lock"
# The archive the host itself uses.
. "$(dirname "$0")/apt.sh"
mirror=$(apt_archive)

start=$(date +%s)
rm -rf "$tree"
echo "Debian tree ($suite, $desktop): debootstrap from $mirror" >&2
debootstrap --variant=minbase "$suite" "$tree" "$mirror" >&2
cat >"$tree/usr/sbin/policy-rc.d" <<'EOF'
#!/bin/sh
exit 101
EOF
chmod +x "$tree/usr/sbin/policy-rc.d"
mount --bind /proc "$tree/proc"
trap 'umount -l "$tree/proc" 2>/dev/null || true' EXIT
chroot "$tree" env DEBIAN_FRONTEND=noninteractive apt-get "${apt_options[@]}" update -qq >&2
chroot "$tree" env DEBIAN_FRONTEND=noninteractive \
  apt-get "${apt_options[@]}" install -y -qq --no-install-recommends "${packages[@]}" >&2
chroot "$tree" apt-get clean
umount -l "$tree/proc"
trap - EXIT
touch "$tree/.complete"
echo "Debian tree ($suite, $desktop) ready in $(( $(date +%s) - start )) s: $(du -sh "$tree" | cut -f1)" >&2
echo "$tree"
