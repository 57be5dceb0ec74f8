#!/usr/bin/env bash
# The package on a clean Debian 12 system: a minimal tree with what the
# package pulls in from the archive and nothing else
# (scripts/build-clean-tree.sh, built once per machine), the package built
# now installed into it with dpkg.  In that tree's fonts the font given for
# Arial is one of Arial's widths, and every label and switch of the editor
# fits whole (the widget test LabelsFit, run with the tree as fontconfig's
# root); then the installed program runs from the tree on a private X
# display, and a picture of each page of its editor is kept in
# BUILD/clean-install/pageN.png to look at.  Needs root (a private mount namespace, an
# overlay on the tree, chroot); skipped without.
set -u
build=$1 source=$2 compiler=$3 contact=$4 widget_tests=$5
fail() { echo "FAIL: $*" >&2; exit 1; }
if [ "$(id -u)" -ne 0 ]; then echo "SKIP: needs root"; exit 77; fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

deb=$(bash "$source/packaging/build_package.sh" "$build" "$source" "$compiler" "$contact" "$tmp/out") ||
  fail "building the package"
tree=$(bash "$source/scripts/build-clean-tree.sh" "$deb") || fail "no clean tree"
echo "clean tree: $tree"
shots=$build/clean-install
rm -rf "$shots"
mkdir -p "$shots"

# Everything below runs in a private mount namespace: the tree seen through
# an overlay whose changes go to $tmp, so the cached tree stays as built.
cat >"$tmp/inside.sh" <<'INSIDE'
set -u
source=$1 tree=$2 deb=$3 tmp=$4 shots=$5 widget_tests=$6
. "$source/tests/system/lib.sh"
root=$tmp/root
mkdir -p "$tmp/upper" "$tmp/work" "$root"
mount -t overlay overlay -o "lowerdir=$tree,upperdir=$tmp/upper,workdir=$tmp/work" "$root" ||
  fail "cannot lay an overlay on the tree"
mount -t proc proc "$root/proc"
mount --rbind /dev "$root/dev"
mount -t tmpfs tmpfs "$root/tmp"
mkdir -p "$root/tmp/.X11-unix"
mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
cp "$deb" "$root/tmp/plivona.deb"
chroot "$root" dpkg -i /tmp/plivona.deb >"$tmp/dpkg.log" 2>&1 || fail "dpkg -i: $(cat "$tmp/dpkg.log")"

# The fonts of the clean system.
arial=$(chroot "$root" fc-match -f '%{family[0]}' Arial)
echo "Arial on the clean system: $arial"
case $arial in
  "Liberation Sans"|Arimo) ;;
  *) fail "the clean system draws Arial in $arial" ;;
esac
FONTCONFIG_SYSROOT=$root QT_QPA_PLATFORM=offscreen "$widget_tests" --gtest_filter='LabelsFitTest.*' \
  >"$tmp/fit.log" 2>&1 || fail "labels cut in the clean system's fonts: $(grep -A3 Failure "$tmp/fit.log")"
grep -q '^\[  PASSED  \] 1 test' "$tmp/fit.log" || fail "the label test did not run: $(cat "$tmp/fit.log")"

# The installed program, started through its launcher as the menu does.
chroot "$root" env -i PATH=/usr/bin:/bin HOME=/root LANG=C.UTF-8 DISPLAY="$DISPLAY" \
  QT_QPA_PLATFORM=xcb plivona-launch >"$tmp/program.log" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null' EXIT
wait_started 1
wait_no_window '^Form2$' 10 || fail "the splash stayed"
editor=
for _ in 1 2 3; do
  click_tray 1
  editor=$(wait_window '^  Plivona V1\.1' 5) && break
done
[ -n "$editor" ] || fail "the editor did not come back from the tray: $(cat "$tmp/program.log")"
# Each page in turn, by a click on its tab (the tabs' middles on the top row).
page=0
for x in 65 215 435 600 693; do
  page=$((page + 1))
  click_at "$editor" "$x" 13
  sleep 0.5 # the page is drawn
  xwd -silent -id "$editor" >"$shots/page$page.xwd" || fail "no picture of page $page"
  python3 "$source/tests/support/xwd2png.py" "$shots/page$page.xwd" "$shots/page$page.png" &&
    rm -f "$shots/page$page.xwd"
done
kill -0 $pid 2>/dev/null || fail "the program ended: $(cat "$tmp/program.log")"
echo "pictures of the editor's pages: $shots"
INSIDE
unshare --mount --propagation private \
  "$source/tests/xsession.sh" bash "$tmp/inside.sh" "$source" "$tree" "$deb" "$tmp" "$shots" "$widget_tests" ||
  fail "on the clean system"
echo PASS
