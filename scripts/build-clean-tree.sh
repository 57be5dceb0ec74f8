#!/usr/bin/env bash
# Makes a clean Debian 12 tree, once per machine and package dependencies,
# into a cache folder: debootstrap's minimal base with the Debian package
# installed from it as a user installs it (`apt install ./plivona.deb`: its
# dependencies and recommendations from the archive), then the package
# itself taken out again, so that a test puts in the one it built (dpkg -i,
# without the network) and sees what a fresh system shows.  The host is not
# changed: the tree is a folder (packaging/test_clean_install.sh enters it).
#
#   scripts/build-clean-tree.sh PACKAGE.deb            build (or reuse), print the tree
#   scripts/build-clean-tree.sh PACKAGE.deb --print    print the folder it maps to
#
# The key is the package's Depends and Recommends, so a new dependency makes
# a new tree.  Environment: PLIVONA_CACHE (default ~/.cache/plivona).  Needs root.
set -euo pipefail

deb=${1:?usage: $0 PACKAGE.deb [--print]}
[ -f "$deb" ] || { echo "no package $deb" >&2; exit 2; }
deb=$(readlink -f "$deb")
cache=${PLIVONA_CACHE:-$HOME/.cache/plivona}
suite=bookworm
key=$(printf '%s\n' "$suite" minbase "$(dpkg-deb -f "$deb" Depends)" "$(dpkg-deb -f "$deb" Recommends)" |
  sha256sum | cut -c1-12)
tree="$cache/debian-$suite-clean-$key"

case "${2:-}" in
  "") ;;
  --print) echo "$tree"; exit 0 ;;
  *) echo "usage: $0 PACKAGE.deb [--print]" >&2; exit 2 ;;
esac
if [ -f "$tree/.complete" ]; then echo "$tree"; exit 0; fi
[ "$(id -u)" -eq 0 ] || { echo "building the clean tree needs root" >&2; exit 1; }

mkdir -p "$cache"
exec 9>"$cache/.clean-tree.lock"
flock 9
if [ -f "$tree/.complete" ]; then echo "$tree"; exit 0; fi

here=$(cd "$(dirname "$0")" && pwd)
. "$here/apt.sh"
export DEBIAN_FRONTEND=noninteractive
command -v debootstrap >/dev/null || {
  apt_get_waiting update -qq >&2 && apt_get_waiting install -y -qq --no-install-recommends debootstrap >&2
}
mirror=$(apt_archive)

start=$(date +%s)
rm -rf "$tree"
echo "clean Debian 12 tree: debootstrap --variant=minbase $suite from $mirror" >&2
debootstrap --variant=minbase "$suite" "$tree" "$mirror" >&2
cat >"$tree/usr/sbin/policy-rc.d" <<'P'
#!/bin/sh
exit 101
P
chmod +x "$tree/usr/sbin/policy-rc.d"
mount --bind /proc "$tree/proc"
trap 'umount -l "$tree/proc" 2>/dev/null || true' EXIT
cp "$deb" "$tree/tmp/plivona.deb"
chroot "$tree" apt-get update -qq >&2
chroot "$tree" apt-get install -y -qq /tmp/plivona.deb >&2
chroot "$tree" dpkg -r plivona >&2
rm -f "$tree/tmp/plivona.deb"
chroot "$tree" apt-get clean
umount -l "$tree/proc"
trap - EXIT
touch "$tree/.complete"
echo "clean Debian 12 tree ready in $(( $(date +%s) - start )) s: $(du -sh "$tree" | cut -f1)" >&2
echo "$tree"
