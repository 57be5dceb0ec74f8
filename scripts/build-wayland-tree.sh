#!/usr/bin/env bash
# Makes a Debian tree with a desktop, once per machine, into a cache folder
# keyed by the suite and the desktop's package list.  Wayland desktops: KDE
# (KWin with XWayland, the desktop portal and its KDE backend, Qt's Wayland
# plugin) or GNOME (gnome-shell, that is Mutter, with XWayland, the portal
# and its GNOME backend, Qt's Wayland plugin), each of Debian 13 (KDE Plasma
# 6.3, GNOME 48) or of Debian unstable (kde-sid, gnome-sid: the newest
# desktops), and sway of Debian unstable (sway-sid: wlroots with XWayland,
# swaybar as the tray host, the portal with its wlroots backend, grim for
# screenshots).  X11 desktops of Debian 12, the system the program is built
# on (so the same Qt): xfce (Xfce 4.18), mate (MATE 1.26), lxqt (LXQt 1.2
# with openbox) and plasma5 (KDE Plasma 5.27 on X11), each with its panel,
# window manager, settings daemon, screen saver and session manager, Xvfb,
# and a user of its own to run the session as.
# The host is not changed: the tree is a folder, entered later in private
# namespaces (tests/wayland/session.sh, tests/wayland/gnome/session.sh,
# tests/wayland/sway/session.sh, tests/desktops/session.sh).
# Later runs find the finished tree and only print its path.  Each tree has
# its own lock, so that two trees build side by side.
#
#   scripts/build-wayland-tree.sh [DESKTOP]           build (or reuse), print the tree
#   scripts/build-wayland-tree.sh [DESKTOP] --print   print the folder the list maps to
# DESKTOP: kde (the default), gnome, kde-sid, gnome-sid, sway-sid, xfce, mate, lxqt, plasma5.
#
# Environment: PLIVONA_CACHE (default ~/.cache/plivona).  Needs root.
set -euo pipefail

cache=${PLIVONA_CACHE:-$HOME/.cache/plivona}
suite=trixie
desktop=kde
case "${1:-}" in kde|gnome|kde-sid|gnome-sid|sway-sid|xfce|mate|lxqt|plasma5) desktop=$1; shift ;; esac
case $desktop in *-sid) suite=sid; desktop=${desktop%-sid} ;; xfce|mate|lxqt|plasma5) suite=bookworm ;; esac
# What every X11 desktop tree holds beside its desktop: the X server, the
# program's libraries, the tests' tools (XTest input, window lists,
# screenshots, D-Bus calls and a bus monitor) and the keyboard's layouts.
x11_common=(
  xvfb xauth dbus dbus-x11 dbus-bin x11-utils x11-apps x11-xkb-utils xkb-data xdotool procps
  python3-minimal xdg-utils libglib2.0-bin
  libqt6dbus6 libqt6widgets6 libqt6gui6 qt6-qpa-plugins qt6-translations-l10n
  libxcb1 libxcb-xkb1 libx11-6 libxtst6 libxss1
  fonts-dejavu-core fonts-liberation
)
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
  xfce) packages=("${x11_common[@]}"
    xfce4-session xfwm4 xfce4-panel xfce4-settings xfconf xscreensaver xscreensaver-data
  ) ;;
  mate) packages=("${x11_common[@]}"
    mate-session-manager marco mate-panel mate-settings-daemon mate-screensaver
    dconf-service dconf-gsettings-backend
  ) ;;
  lxqt) packages=("${x11_common[@]}"
    lxqt-session openbox lxqt-panel lxqt-globalkeys lxqt-config lxqt-qtplugin xscreensaver
  ) ;;
  plasma5) packages=("${x11_common[@]}"
    plasma-workspace plasma-desktop kwin-x11 kded5 libkf5globalaccel-bin libkscreenlocker5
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
  *) echo "usage: $0 [kde|gnome|kde-sid|gnome-sid|sway-sid|xfce|mate|lxqt|plasma5] [--print]" >&2; exit 2 ;;
esac
if [ -f "$tree/.complete" ]; then echo "$tree"; exit 0; fi
[ "$(id -u)" -eq 0 ] || { echo "building the desktop tree needs root" >&2; exit 1; }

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
# The X11 desktops run as a user, as people run them (xscreensaver, for
# one, refuses root).
case $suite in bookworm) chroot "$tree" useradd --create-home --uid 1000 --shell /bin/bash user >&2 ;; esac
umount -l "$tree/proc"
trap - EXIT
touch "$tree/.complete"
echo "Debian tree ($suite, $desktop) ready in $(( $(date +%s) - start )) s: $(du -sh "$tree" | cut -f1)" >&2
echo "$tree"
