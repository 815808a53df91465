#!/bin/sh
# The editor on a virtual X display: opens the demo, places the palette's unit
# on an empty hex with a right click, moves a stack in move mode, saves the
# scenario under a new name and checks the change with scncheck; then opens a
# damaged copy and checks its error box. The demo and the copy stay as they were.
# Usage: editor_gui.sh <scnedit> <scncheck> <data folder> <folder for the screenshots>
# Run it through xvfb-run; every wait has a limit.
set -u
program=$1
scncheck=$2
data=$3
out=$4
mkdir -p "$out"
shot="$out/editor_placed.png"
rm -f "$shot" "$out/editor_damaged.png" "$data/edited_by_test.scn"
export ASAN_OPTIONS="detect_leaks=0"
cd "$data" || exit 1
before=$(md5sum demo.scn)
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  sleep 1
  [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null
  rm -f "$data/edited_by_test.scn" "$data/damaged_by_test.scn"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; cat "$out/editor_gui.log"; exit 1; }
wait_window() {
  i=0
  while [ $i -lt 60 ]; do
    kill -0 "$pid" 2>/dev/null || fail "the editor ended before showing \"$1\""
    w=$(timeout 5 xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.5
    i=$((i + 1))
  done
  fail "no window \"$1\" within 30 s"
}

"$program" demo.scn > "$out/editor_gui.log" 2>&1 &
pid=$!
main=$(wait_window "The Sarna Crossings, July 1942")
sleep 3
# Place mode: a right click on an empty hex of open ground puts the palette's unit there.
xdotool mousemove 330 700 click 3
sleep 1
# A left click makes a stack the hot spot, a double click selects its units;
# the first tool-bar button switches to move mode; a right click one hex on moves them.
xdotool mousemove 395 745 click 1
sleep 0.5
xdotool mousemove 395 745 click --repeat 2 --delay 80 1
sleep 0.5
xdotool mousemove 16 41 click 1
sleep 0.5
xdotool mousemove 421 760 click 3
sleep 1
timeout 20 import -window root "$shot" || fail "screenshot failed"
# File/Save As under a new name.
xdotool mousemove 19 12 click 1
sleep 1
xdotool mousemove 63 112 click 1
sleep 2
timeout 20 import -window root "$out/editor_save_as.png"
xdotool key ctrl+a
xdotool type --delay 30 "edited_by_test.scn"
xdotool key Return
i=0
while [ ! -s edited_by_test.scn ] && [ $i -lt 20 ]; do sleep 0.5; i=$((i + 1)); done
[ -s edited_by_test.scn ] || fail "Save As wrote no file"
kill "$pid"; sleep 1; kill -9 "$pid" 2>/dev/null; pid=""

[ "$(md5sum demo.scn)" = "$before" ] || fail "the demo's own file changed"
units() { "$scncheck" "$1" | sed -n "s/^$2: \([0-9]*\) units on the map.*/\1/p"; }
r0=$(units demo.scn Russian); a0=$(units demo.scn Axis)
r1=$(units edited_by_test.scn Russian); a1=$(units edited_by_test.scn Axis)
echo "units on the map: Russian $r0 -> $r1, Axis $a0 -> $a1"
[ $((r1 + a1)) -eq $((r0 + a0 + 1)) ] || fail "expected one more unit on the map"
"$scncheck" demo.scn --units | grep '^Units at' > "$out/units_before.txt"
"$scncheck" edited_by_test.scn --units | grep '^Units at' > "$out/units_after.txt"
diff "$out/units_before.txt" "$out/units_after.txt" > "$out/units_diff.txt"
cat "$out/units_diff.txt"
removed=$(grep -c '^<' "$out/units_diff.txt")
added=$(grep -c '^>' "$out/units_diff.txt")
[ "$removed" -ge 1 ] && [ "$added" -ge 2 ] || fail "the placement and the move do not both show"

# A damaged copy: the error box, and the copy stays as it was.
head -c 600 demo.scn > damaged_by_test.scn
sum=$(md5sum damaged_by_test.scn | cut -d' ' -f1)
"$program" damaged_by_test.scn >> "$out/editor_gui.log" 2>&1 &
pid=$!
sleep 5
timeout 20 import -window root "$out/editor_damaged.png" || fail "screenshot failed"
box=$(timeout 5 xdotool search --onlyvisible --name "^File Read Error\$" 2>/dev/null | head -n 1)
[ -n "$box" ] || fail "no \"File Read Error\" box"
xdotool key --window "$box" Return 2>/dev/null
sleep 1
kill "$pid"; sleep 1; kill -9 "$pid" 2>/dev/null; pid=""
[ "$(md5sum damaged_by_test.scn | cut -d' ' -f1)" = "$sum" ] || fail "the damaged copy changed"
echo "PASS"
