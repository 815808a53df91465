# Sourced by the map test scripts: starts the map test program on demo.scn in
# the data folder with $options (its output in $log), and gives the helpers
# the checks share. Needs $program, $data, $out and $options.
prefix=maptest
expect=""
. "$(dirname "$0")/../../shellgui/gui_lib.sh"
gui_setup
start_game maptest_run.log demo.scn "$out" $options
log="$out/maptest_run.log"

has_lines() { [ "$(grep -c -- "$1" "$log")" -ge "$2" ] || ended "$pid"; }
# wait_for PATTERN [COUNT]: until the log holds COUNT lines matching the pattern (30 s).
wait_for() {
  wait_until 30 has_lines "$1" "${2:-1}" && ! ended "$pid" || {
    ended "$pid" && fail "the program ended"
    fail "no \"$1\" (x${2:-1}) in the log"
  }
}
count() { grep -c -- "$1" "$log"; }
