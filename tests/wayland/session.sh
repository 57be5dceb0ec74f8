#!/usr/bin/env bash
# Runs a command inside a KDE Plasma Wayland session of the Debian 13 tree
# (scripts/build-wayland-tree.sh), without changing the host: private mount,
# process and network namespaces, the tree as root, the host's /work and
# build folders bound in at the same paths.  In the session: a private bus,
# kwin_wayland on a virtual output with XWayland, the desktop portal and its
# KDE backend.  The command runs with WAYLAND_DISPLAY, DISPLAY and
# DBUS_SESSION_BUS_ADDRESS set; its exit status is this script's.
# PLIVONA_WAYLAND_DESKTOP names a script that starts another desktop in
# place of KDE's (tests/wayland/gnome/session.sh).
#
#   tests/wayland/session.sh TREE COMMAND...
set -euo pipefail
tree=$1; shift
[ -f "$tree/.complete" ] || { echo "no Wayland tree at $tree" >&2; exit 2; }

if [ "${PLIVONA_IN_NAMESPACE:-}" != 1 ]; then
  exec unshare --mount --pid --fork --mount-proc --propagation private --net \
    env PLIVONA_IN_NAMESPACE=1 bash "$0" "$tree" "$@"
fi

# Inside the new namespaces: the tree becomes the root.
ip link set lo up 2>/dev/null || true
for d in dev sys; do mount --rbind "/$d" "$tree/$d"; done
mount -t proc proc "$tree/proc"
mount -t tmpfs tmpfs "$tree/tmp"
mount -t tmpfs tmpfs "$tree/run"
# The desktop keeps its settings (the shortcuts it holds) in the home folder:
# each session starts from none.
mount -t tmpfs tmpfs "$tree/root"
here=$(cd "$(dirname "$0")/../.." && pwd)
mkdir -p "$tree$here"
mount --bind "$here" "$tree$here"
# The folders of the files the command names (the program and the test
# helpers, in a build folder that may lie outside the source tree), and
# those PLIVONA_WAYLAND_BIND names.
extras=()
for arg in "$@"; do
  case $arg in /*) [ -e "$arg" ] || continue
    if [ -d "$arg" ]; then extras+=("$arg"); else extras+=("$(dirname "$arg")"); fi ;;
  esac
done
for extra in ${PLIVONA_WAYLAND_BIND:-} "${extras[@]}"; do
  case $extra/ in "$here"/*) continue ;; esac
  mountpoint -q "$tree$extra" && continue
  mkdir -p "$tree$extra"; mount --bind "$extra" "$tree$extra"
done

exec chroot "$tree" env -i PATH=/usr/local/bin:/usr/bin:/bin HOME=/root LANG=C.UTF-8 \
  TERM=dumb PLIVONA_SOURCE="$here" PLIVONA_WAYLAND_DESKTOP="${PLIVONA_WAYLAND_DESKTOP:-}" \
  PLIVONA_XKB_OPTIONS="${PLIVONA_XKB_OPTIONS:-}" bash -c '
set -u
export XDG_RUNTIME_DIR=/run/user/0
mkdir -p -m 700 $XDG_RUNTIME_DIR
mkdir -p -m 1777 /tmp/.X11-unix
# The desktop entry of the program, named by its application id, where the
# portal looks for it.
export XDG_DATA_HOME=/tmp/data-home
mkdir -p $XDG_DATA_HOME/applications
sed "s|^Exec=plivona-launch|Exec=$PLIVONA_SOURCE/packaging/plivona-launch|" \
  "$PLIVONA_SOURCE/packaging/org.example.plivona.desktop" >$XDG_DATA_HOME/applications/org.example.plivona.desktop
[ -z "$PLIVONA_WAYLAND_DESKTOP" ] || exec bash "$PLIVONA_WAYLAND_DESKTOP" "$@"
# A Russian user: two keyboard layouts, and with PLIVONA_XKB_OPTIONS set
# (grp:alt_shift_toggle) the layout switch those options name.
mkdir -p /root/.config
printf "[Layout]\nLayoutList=us,ru\nUse=true\n" >/root/.config/kxkbrc
[ -z "$PLIVONA_XKB_OPTIONS" ] ||
  printf "ResetOldOptions=true\nOptions=%s\n" "$PLIVONA_XKB_OPTIONS" >>/root/.config/kxkbrc
export XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=KDE KDE_FULL_SESSION=true
export KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 QT_QPA_PLATFORM=wayland
exec 3>&2
exec dbus-run-session -- bash -c "
  exec 2>&3 3>&-
  kwin_wayland --virtual --width 1280 --height 1024 --socket wayland-0 --no-lockscreen --xwayland \
    >/tmp/kwin.log 2>&1 &
  for _ in \$(seq 1 100); do [ -S \$XDG_RUNTIME_DIR/wayland-0 ] && break; sleep 0.1; done
  export WAYLAND_DISPLAY=wayland-0
  for _ in \$(seq 1 100); do
    dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.ListNames 2>/dev/null \
      | grep -q org.kde.kglobalaccel && break
    sleep 0.1
  done
  export DISPLAY=\$(sed -n \"s/.*Xwayland.*:\\([0-9][0-9]*\\).*/:\\1/p\" /tmp/kwin.log | head -n1)
  [ -n \"\$DISPLAY\" ] || export DISPLAY=:0
  \"\$@\"
" bash "$@" 2>/tmp/session.log
' bash "$@"
