# Shell functions for the scripts that use this machine's apt (sourced, not run).
#
#   apt_archive [etc-apt-folder]   prints the Debian archive apt installs from
#   apt_get_waiting ARGS...        apt-get ARGS, waiting while another package
#                                  manager holds apt's or dpkg's lock; through
#                                  $apt_sudo when that is set (sudo)
#
# Environment: PLIVONA_APT_LOCK_TIMEOUT, the seconds to wait for a lock (600).

# The archive of the first enabled entry (types "deb" or "deb-src") of a
# Debian suite, read the way apt reads them: sources.list, then the files in
# sources.list.d in the order of their names, in the one-line format (.list)
# or the deb822 format (.sources).  The security archive and other vendors'
# entries (suites that are no Debian suite) are passed over.  Without one,
# it says where it looked and fails.
apt_archive() {
  local dir=${1:-/etc/apt} file uri
  local suites='^(oldoldstable|oldstable|stable|testing|unstable|sid|experimental|buster|bullseye|bookworm|trixie|forky|duke)(-updates|-backports)?$'
  for file in "$dir/sources.list" "$dir"/sources.list.d/*; do
    [ -f "$file" ] || continue
    case $file in
      *.list)
        uri=$(awk -v suites="$suites" '
          /^[ \t]*#/ { next }
          $1 == "deb" || $1 == "deb-src" {
            i = 2
            if ($i ~ /^\[/) { while (i <= NF && $i !~ /\]$/) i++; i++ }
            if (i + 1 <= NF && $(i + 1) ~ suites) { print $i; exit }
          }' "$file") ;;
      *.sources)
        uri=$(awk -v suites="$suites" '
          BEGIN { RS = ""; FS = "\n" }
          {
            types = ""; uris = ""; list = ""; enabled = "yes"; key = ""
            for (n = 1; n <= NF; n++) {
              line = $n
              if (line ~ /^#/) continue
              if (match(line, /^[A-Za-z-]+:/)) {
                key = tolower(substr(line, 1, RLENGTH - 1)); line = substr(line, RLENGTH + 1)
              } else if (line !~ /^[ \t]/) continue
              if (key == "types") types = types " " line
              else if (key == "uris") uris = uris " " line
              else if (key == "suites") list = list " " line
              else if (key == "enabled") enabled = tolower(line)
            }
            gsub(/[ \t]/, "", enabled)
            if (enabled == "no" || types !~ /(^|[ \t])deb(-src)?([ \t]|$)/) next
            nu = split(uris, u, /[ \t]+/); first = ""
            for (k = 1; k <= nu; k++) if (u[k] != "" && first == "") first = u[k]
            ns = split(list, s, /[ \t]+/)
            for (k = 1; k <= ns; k++) if (s[k] ~ suites && first != "") { print first; exit }
          }' "$file") ;;
      *) continue ;;
    esac
    if [ -n "$uri" ]; then
      echo "${uri%/}"
      return 0
    fi
  done
  echo "No Debian archive found in this machine's apt sources ($dir/sources.list," \
    "$dir/sources.list.d/*.list or *.sources): add the archive this machine installs from" \
    "(\"Types: deb\", \"URIs: ...\", \"Suites: bookworm\") and run again." >&2
  return 1
}

# apt-get ARGS with -o DPkg::Lock::Timeout, which makes apt wait for dpkg's
# lock.  apt does not wait for its own locks with it (the package lists'
# lock of "update", the downloads' lock), so a run that could not get one is
# tried again until the time is up.
apt_get_waiting() {
  local timeout=${PLIVONA_APT_LOCK_TIMEOUT:-600} end log rc told=
  end=$((SECONDS + timeout))
  log=$(mktemp)
  while :; do
    rc=0
    ${apt_sudo:-} apt-get -o DPkg::Lock::Timeout="$timeout" "$@" 2>"$log" || rc=$?
    cat "$log" >&2
    if [ "$rc" -ne 0 ] && grep -q 'Could not get lock' "$log" && [ "$SECONDS" -lt "$end" ]; then
      [ -n "$told" ] || echo "Another package manager is at work; waiting for it (up to ${timeout} s)..." >&2
      told=1
      sleep 2
      continue
    fi
    rm -f "$log"
    return "$rc"
  done
}
