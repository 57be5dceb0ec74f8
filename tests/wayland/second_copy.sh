# What the second-copy tests of KDE and GNOME share (sourced after their
# desktop's lib.sh): the first copy's Ctrl+Alt+K starts target.sh, which
# adds a line to $work/marker; the second copy runs in a folder of its own
# with the same bindings.

# Records the calls of the portal's global shortcuts on the session bus
# (watch_bus), until the test ends.
watch_portal_calls() {
  watch_bus "type='method_call',interface='org.freedesktop.portal.GlobalShortcuts'"
}
# How many portal sessions and binds the copies have asked for.
portal_calls() { grep -cE 'member=(CreateSession|BindShortcuts)$' "$bus_log"; }

# Writes the help file, target.sh and the bindings (launch 1: Ctrl+Alt+K)
# into the work folder, for the first copy.
write_first_copy_files() {
  cp "$data/pv11.pvh" .
  write_marker_script target.sh
  write_config "1=Alt+Ctrl" "2=K" "11=$work/target.sh"
}

# Fails unless the first copy (process $1) owns the program's name on the
# session bus.
expect_first_copy_owns_name() {
  local owner
  owner=$(owner_pid org.example.plivona)
  [ "$owner" = "$1" ] || fail "the name org.example.plivona is owned by '${owner:-nobody}', not by the first copy ($1)"
}

# Makes the second copy's folder, "second" in the work folder, afresh, with
# the first copy's bindings and help file.
new_second_copy_folder() {
  rm -rf "$work/second"
  mkdir "$work/second"
  cp "$work/Config.pv" "$work/pv11.pvh" "$work/second/"
}

# Runs the press $2... (a command) once and fails unless the target starts
# once within a second; $1 says when, for the failure.
expect_one_start() {
  local when=$1 before n
  shift
  before=$(cat "$work/marker" 2>/dev/null | wc -l)
  "$@"
  sleep 1
  n=$(($(cat "$work/marker" 2>/dev/null | wc -l) - before))
  [ "$n" = 1 ] || fail "$when, one press of Ctrl+Alt+K started its target $n times"
}
