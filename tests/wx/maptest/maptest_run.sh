# Sourced by the map test scripts: starts the map test program on demo.scn in
# the data folder with $options (its output in $log), and gives the helpers
# the checks share. Needs $program, $data, $out and $options.
log="$out/maptest.log"
export ASAN_OPTIONS="detect_leaks=0"
cd "$data" || exit 1
"$program" demo.scn "$out" $options > "$log" 2>&1 &
pid=$!
cleanup() {
  kill "$pid" 2>/dev/null
  sleep 1
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; cat "$log"; exit 1; }

# wait_for PATTERN [COUNT]: until the log holds COUNT lines matching the pattern (30 s).
wait_for() {
  want=${2:-1}
  i=0
  while [ $i -lt 300 ]; do
    kill -0 "$pid" 2>/dev/null || fail "the program ended"
    [ "$(grep -c -- "$1" "$log")" -ge "$want" ] && return 0
    sleep 0.1
    i=$((i + 1))
  done
  fail "no \"$1\" (x$want) in the log"
}
count() { grep -c -- "$1" "$log"; }
