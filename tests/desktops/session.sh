#!/usr/bin/env bash
# Runs a command inside an X11 desktop session of a Debian 12 tree
# (scripts/build-wayland-tree.sh xfce|mate|lxqt|plasma5), without changing
# the host: private mount, process and network namespaces, the tree as root,
# the host's /work and build folders bound in at the same paths.  In the
# session, as the tree's user (uid 1000): Xvfb, a private session bus, and
# the desktop started through its own session manager (xfce4-session,
# mate-session, lxqt-session, startplasma-x11), which starts its window
# manager, panel, settings daemon and screen saver; the system bus at its
# usual place is a private bus of the session's own, where no logind runs,
# so that a shutdown asked in the session reaches nothing.  The command runs once
# the panel's StatusNotifier host and the window manager are up, with
# DISPLAY, DBUS_SESSION_BUS_ADDRESS, XDG_CURRENT_DESKTOP and
# PLIVONA_DESKTOP (the desktop's name here) set; its exit status is this
# script's.  Screenshots go to $PLIVONA_SHOTS (bound in, default
# /tmp/plivona-shots of the host).
#
#   tests/desktops/session.sh TREE xfce|mate|lxqt|plasma5 COMMAND...
set -euo pipefail
tree=$1 desktop=$2; shift 2
[ -f "$tree/.complete" ] || { echo "no desktop tree at $tree" >&2; exit 2; }
case $desktop in xfce|mate|lxqt|plasma5) ;; *) echo "unknown desktop $desktop" >&2; exit 2 ;; esac
shots=${PLIVONA_SHOTS:-/tmp/plivona-shots}

if [ "${PLIVONA_IN_NAMESPACE:-}" != 1 ]; then
  mkdir -p "$shots"
  chmod 1777 "$shots"
  export PLIVONA_SHOTS=$shots
  exec unshare --mount --pid --fork --mount-proc --propagation private --net \
    env PLIVONA_IN_NAMESPACE=1 bash "$0" "$tree" "$desktop" "$@"
fi

ip link set lo up 2>/dev/null || true
for d in dev sys; do mount --rbind "/$d" "$tree/$d"; done
mount -t proc proc "$tree/proc"
mount -t tmpfs -o mode=1777 tmpfs "$tree/tmp"
mount -t tmpfs tmpfs "$tree/run"
# Each session starts from the desktop's defaults: a fresh home.
mount -t tmpfs -o mode=755,uid=1000,gid=1000 tmpfs "$tree/home/user"
here=$(cd "$(dirname "$0")/../.." && pwd)
extras=("$here" "$shots")
for arg in "$@"; do
  case $arg in /*) [ -e "$arg" ] || continue
    if [ -d "$arg" ]; then extras+=("$arg"); else extras+=("$(dirname "$arg")"); fi ;;
  esac
done
for extra in "${extras[@]}"; do
  mountpoint -q "$tree$extra" && continue
  case $extra/ in "$here"/?*) continue ;; esac
  mkdir -p "$tree$extra"; mount --bind "$extra" "$tree$extra"
done
mkdir -p -m 700 "$tree/run/user/1000"
chown 1000:1000 "$tree/run/user/1000"
# The session's system bus is a private one (desktop.sh): nothing in the
# session reaches the host's logind.
mkdir -p "$tree/run/dbus"
chown 1000:1000 "$tree/run/dbus"

exec chroot "$tree" env -i PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8 TERM=dumb \
  PLIVONA_SOURCE="$here" PLIVONA_SHOTS="$shots" DESKTOP="$desktop" \
  setpriv --reuid=1000 --regid=1000 --init-groups \
  env HOME=/home/user USER=user LOGNAME=user SHELL=/bin/bash XDG_RUNTIME_DIR=/run/user/1000 \
  bash "$here/tests/desktops/desktop.sh" "$@"
