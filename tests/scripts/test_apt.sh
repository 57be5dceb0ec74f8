#!/usr/bin/env bash
# The apt side of the set-up scripts, against fixtures: the archive read from
# apt's sources in both of their formats, and scripts/install-deps.sh with a
# package database and an apt-get that record what is asked of them (the
# real ones would change the machine).
set -u
source_dir=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
. "$source_dir/scripts/apt.sh"

# --- the archive --------------------------------------------------------------
# Each case: a folder like /etc/apt, and the archive it must give.
fixture() { rm -rf "$tmp/etc"; mkdir -p "$tmp/etc/sources.list.d"; }

fixture # deb822, as a Debian 12 install writes it: the main archive first
cat >"$tmp/etc/sources.list.d/debian.sources" <<'S'
Types: deb
# a remark inside the entry
URIs: http://archive.example/debian/
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: http://archive.example/debian-security
Suites: bookworm-security
Components: main
S
[ "$(apt_archive "$tmp/etc")" = http://archive.example/debian ] || fail "deb822: $(apt_archive "$tmp/etc" 2>&1)"

fixture # deb822: the security archive first, a switched-off entry, another vendor's
cat >"$tmp/etc/sources.list.d/a-vendor.sources" <<'S'
Types: deb
URIs: https://vendor.example/node
Suites: nodistro
Components: main
S
cat >"$tmp/etc/sources.list.d/debian.sources" <<'S'
Types: deb
URIs: http://archive.example/debian-security
Suites: trixie-security
Components: main

Enabled: no
Types: deb
URIs: http://off.example/debian
Suites: trixie
Components: main

Types: deb-src deb
URIs:
 http://second.example/debian
 http://third.example/debian
Suites: trixie
Components: main
S
[ "$(apt_archive "$tmp/etc")" = http://second.example/debian ] || fail "deb822 choice: $(apt_archive "$tmp/etc" 2>&1)"

fixture # the one-line format, with options; sources.list before sources.list.d
cat >"$tmp/etc/sources.list" <<'S'
# deb http://commented.example/debian bookworm main
deb http://security.example/debian-security bookworm-security main
deb [arch=amd64 signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://list.example/debian bookworm main contrib
S
cat >"$tmp/etc/sources.list.d/debian.sources" <<'S'
Types: deb
URIs: http://later.example/debian
Suites: bookworm
S
[ "$(apt_archive "$tmp/etc")" = http://list.example/debian ] || fail "sources.list: $(apt_archive "$tmp/etc" 2>&1)"

fixture # only a .list in sources.list.d
echo 'deb http://parts.example/debian trixie main' >"$tmp/etc/sources.list.d/mirror.list"
[ "$(apt_archive "$tmp/etc")" = http://parts.example/debian ] || fail "sources.list.d/*.list: $(apt_archive "$tmp/etc" 2>&1)"

fixture # nothing usable: a clear message, and a failure
echo 'deb http://security.example/debian-security bookworm-security main' >"$tmp/etc/sources.list"
if apt_archive "$tmp/etc" >"$tmp/out" 2>"$tmp/err"; then fail "no archive, yet it gave '$(cat "$tmp/out")'"; fi
[ -s "$tmp/out" ] && fail "no archive, yet it printed '$(cat "$tmp/out")'"
grep -qF "No Debian archive found" "$tmp/err" && grep -qF "$tmp/etc/sources.list.d" "$tmp/err" ||
  fail "message without an archive: $(cat "$tmp/err")"

# --- install-deps.sh ------------------------------------------------------------
fake=$tmp/bin
mkdir -p "$fake"
# dpkg-query -W -f='${Status}' NAME: the status written in $tmp/status (a line
# "NAME STATUS..."), "install ok installed" for any other name.
cat >"$fake/dpkg-query" <<'F'
#!/bin/sh
for name; do :; done
line=$(grep "^$name " "$FAKE/status" 2>/dev/null)
if [ -n "$line" ]; then
  status=${line#"$name "}
  [ "$status" = unknown ] && { echo "dpkg-query: no packages found matching $name" >&2; exit 1; }
  printf '%s' "$status"
else
  printf 'install ok installed'
fi
F
# apt-get: records its arguments; while $FAKE/busy holds a number above
# zero, counts it down and fails as apt does when another one holds its lock.
cat >"$fake/apt-get" <<'F'
#!/bin/sh
echo "$*" >>"$FAKE/apt.log"
busy=$(cat "$FAKE/busy" 2>/dev/null || echo 0)
if [ "$busy" -gt 0 ]; then
  echo $((busy - 1)) >"$FAKE/busy"
  echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (apt-get)" >&2
  exit 100
fi
F
printf '#!/bin/sh\nexec "$@"\n' >"$fake/sudo"
chmod +x "$fake"/*
deps() { rm -f "$tmp/apt.log"; FAKE=$tmp PATH="$fake:$PATH" bash "$source_dir/scripts/install-deps.sh" "$@" >"$tmp/deps.out" 2>&1; }

# Packages whose files are in place, with dpkg's work on them left to do.
cat >"$tmp/status" <<'S'
cmake install ok triggers-pending
xvfb install ok triggers-awaited
openbox install ok half-configured
trayer install ok unpacked
lintian deinstall ok installed
S
deps || fail "install-deps with nothing missing: $(cat "$tmp/deps.out")"
[ -e "$tmp/apt.log" ] && fail "apt-get ran with nothing missing: $(cat "$tmp/apt.log")"

# Packages apt would install: absent, only configuration left, half-unpacked,
# unknown to dpkg.
cat >"$tmp/status" <<'S'
cmake install ok triggers-pending
xvfb unknown ok not-installed
openbox deinstall ok config-files
trayer install reinstreq half-installed
lintian unknown
S
deps || fail "install-deps: $(cat "$tmp/deps.out")"
[ "$(grep -c '' "$tmp/apt.log")" = 2 ] || fail "apt-get calls: $(cat "$tmp/apt.log")"
head -n1 "$tmp/apt.log" | grep -q -- '-o DPkg::Lock::Timeout=[0-9][0-9]* update' || fail "update: $(head -n1 "$tmp/apt.log")"
install=$(sed -n 2p "$tmp/apt.log")
grep -q -- '-o DPkg::Lock::Timeout=[0-9][0-9]* install ' <<<"$install" || fail "install without a lock timeout: $install"
[ "$(sed 's/.*--no-install-recommends //' <<<"$install")" = "xvfb openbox trayer lintian" ] ||
  fail "installed what was not missing, or left out what was: $install"

# Another package manager holds apt's lock for two tries: the update waits.
echo 2 >"$tmp/busy"
deps || fail "install-deps while apt's lock was held: $(cat "$tmp/deps.out")"
[ "$(grep -c ' update' "$tmp/apt.log")" = 3 ] || fail "update tries: $(cat "$tmp/apt.log")"
grep -c ' install ' "$tmp/apt.log" | grep -qx 1 || fail "install calls: $(cat "$tmp/apt.log")"
grep -q "waiting" "$tmp/deps.out" || fail "no word on the wait: $(cat "$tmp/deps.out")"
# A lock that is never given up: it fails once its time is up.
echo 1000 >"$tmp/busy"
PLIVONA_APT_LOCK_TIMEOUT=1 deps && fail "install-deps succeeded while the lock stayed held"
grep -q 'Could not get lock' "$tmp/deps.out" || fail "the lock's error was not shown: $(cat "$tmp/deps.out")"
echo PASS
