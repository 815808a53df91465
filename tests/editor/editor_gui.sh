#!/bin/sh
# The editor on a virtual X display: opens the demo, places the palette's unit
# on an empty hex with a right click and makes it a reinforcement, moves a
# stack in move mode, changes the header's title, shows the Scheduled dialog
# (the kept screenshot), saves the scenario under a new name and checks the
# changes with scncheck; then opens a damaged copy and checks its error box.
# The demo and the copy stay as they were. The files the test writes live in a
# folder of its own, never in the shared data folder.
# Usage: editor_gui.sh <scnedit> <scncheck> <data folder> <folder for the screenshots>
# Run it through xvfb-run; every wait has a limit.
set -u
program=$1
scncheck=$2
data=$3
out=$4
work="$out/editor_gui_files"
mkdir -p "$out"
rm -rf "$work"
mkdir -p "$work"
shot="$out/editor_scheduled.png"
rm -f "$shot" "$out/editor_placed.png" "$out/editor_damaged.png"
edited="$work/edited_by_test.scn"
damaged="$work/damaged_by_test.scn"
title="Sarna Crossings, edited on a virtual display"
export ASAN_OPTIONS="detect_leaks=0"
cd "$data" || exit 1
before=$(md5sum demo.scn)
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  sleep 1
  [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null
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
# Opens a menu of the bar, then its item, until the dialog of that item shows
# (a busy machine may miss the first click).
open_dialog() {
  tries=0
  while [ $tries -lt 4 ]; do
    xdotool mousemove "$1" 12 click 1
    sleep 1
    xdotool mousemove "$2" "$3" click 1
    i=0
    while [ $i -lt 20 ]; do
      w=$(timeout 5 xdotool search --onlyvisible --name "^$4\$" 2>/dev/null | head -n 1)
      [ -n "$w" ] && { sleep 0.5; echo "$w"; return 0; }
      sleep 0.5
      i=$((i + 1))
    done
    xdotool key Escape
    sleep 0.5
    tries=$((tries + 1))
  done
  fail "the menu item of \"$4\" opened nothing"
}
wait_gone() {
  i=0
  while [ $i -lt 40 ]; do
    w=$(timeout 5 xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
    [ -z "$w" ] && return 0
    sleep 0.5
    i=$((i + 1))
  done
  fail "the window \"$1\" stays open"
}

"$program" demo.scn > "$out/editor_gui.log" 2>&1 &
pid=$!
main=$(wait_window "The Sarna Crossings, July 1942")
sleep 3
# Place mode: a right click on an empty hex of open ground puts the palette's
# unit there, the hot spot on it with the unit selected.
xdotool mousemove 330 700 click 3
sleep 1
timeout 20 import -window root "$out/editor_placed.png" || fail "screenshot failed"
# Units/Add Reinforcement: the dialog offers the hex; OK makes the unit a group.
open_dialog 347 420 62 "Reinforce Dialog" > /dev/null
xdotool key Return
wait_gone "Reinforce Dialog"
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
# Scenario/Header: the title edit has the focus with its text selected.
open_dialog 75 98 37 "Header Dialog" > /dev/null
xdotool key ctrl+a
xdotool type --delay 20 "$title"
xdotool key Return
wait_gone "Header Dialog"
# Units/Scheduled lists the new group first (the earliest date).
open_dialog 347 390 37 "Scheduled Dialog" > /dev/null
sleep 1
timeout 20 import -window root "$shot" || fail "screenshot failed"
# Escape: Return in the focused list would open the group's unit list.
xdotool key Escape
wait_gone "Scheduled Dialog"
# File/Save As under a new name, in the test's own folder.
open_dialog 19 63 112 "Save As" > /dev/null
sleep 1
timeout 20 import -window root "$out/editor_save_as.png"
xdotool key ctrl+a
xdotool type --delay 30 "$edited"
xdotool key Return
i=0
while [ ! -s "$edited" ] && [ $i -lt 20 ]; do sleep 0.5; i=$((i + 1)); done
[ -s "$edited" ] || fail "Save As wrote no file"
wait_gone "Save As"
sleep 1
kill "$pid"; sleep 1; kill -9 "$pid" 2>/dev/null; pid=""

[ "$(md5sum demo.scn)" = "$before" ] || fail "the demo's own file changed"
"$scncheck" "$edited" | grep -qx "Title: $title" || fail "the new title is not in the saved file"
units() { "$scncheck" "$1" | sed -n "s/^$2: \([0-9]*\) units on the map.*/\1/p"; }
groups() { "$scncheck" "$1" | sed -n "s/^$2: .* in \([0-9]*\) reinforcements.*/\1/p"; }
r0=$(units demo.scn Russian); a0=$(units demo.scn Axis)
r1=$(units "$edited" Russian); a1=$(units "$edited" Axis)
g0=$(( $(groups demo.scn Russian) + $(groups demo.scn Axis) ))
g1=$(( $(groups "$edited" Russian) + $(groups "$edited" Axis) ))
echo "units on the map: Russian $r0 -> $r1, Axis $a0 -> $a1; reinforcement groups $g0 -> $g1"
[ $((r1 + a1)) -eq $((r0 + a0)) ] || fail "the placed unit should have left the map as a reinforcement"
[ "$g1" -eq $((g0 + 1)) ] || fail "expected one more reinforcement group"
"$scncheck" demo.scn --units | grep '^Units at' > "$out/units_before.txt"
"$scncheck" "$edited" --units | grep '^Units at' > "$out/units_after.txt"
diff "$out/units_before.txt" "$out/units_after.txt" > "$out/units_diff.txt"
cat "$out/units_diff.txt"
removed=$(grep -c '^<' "$out/units_diff.txt")
added=$(grep -c '^>' "$out/units_diff.txt")
[ "$removed" -ge 1 ] && [ "$added" -ge 1 ] || fail "the moved stack does not show"
# The moved units stand on another hex now.
moved=$(sed -n 's/^< Units at ([0-9]*, [0-9]*): \([^(]*\) (.*/\1/p' "$out/units_diff.txt" | head -n 1)
grep -q "^> Units at .*: $moved" "$out/units_diff.txt" || fail "the stack \"$moved\" is on no other hex"

# A damaged copy: the error box, and the copy stays as it was.
head -c 600 demo.scn > "$damaged"
sum=$(md5sum "$damaged" | cut -d' ' -f1)
"$program" "$damaged" >> "$out/editor_gui.log" 2>&1 &
pid=$!
box=$(wait_window "File Read Error")
sleep 1
timeout 20 import -window root "$out/editor_damaged.png" || fail "screenshot failed"
xdotool key --window "$box" Return 2>/dev/null
sleep 1
kill "$pid"; sleep 1; kill -9 "$pid" 2>/dev/null; pid=""
[ "$(md5sum "$damaged" | cut -d' ' -f1)" = "$sum" ] || fail "the damaged copy changed"
echo "PASS"
