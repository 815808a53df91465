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
prefix=editor
expect=""
. "$(dirname "$0")/../shellgui/gui_lib.sh"
gui_setup
work="$out/editor_gui_files"
rm -rf "$work"
mkdir -p "$work"
rm -f "$out/editor_scheduled.png" "$out/editor_placed.png" "$out/editor_damaged.png"
edited="$work/edited_by_test.scn"
damaged="$work/damaged_by_test.scn"
title="Sarna Crossings, edited on a virtual display"
before=$(md5sum demo.scn)
# Opens a menu of the bar, then its item (screen points of the maximised
# window), until the dialog of that item shows (a busy machine may miss a click).
open_dialog() { # title-x item-x item-y dialog
  tries=0
  while [ $tries -lt 4 ]; do
    open_menu "$1"
    click_at "$2" "$3"
    if w=$(wait_window "$4" 10); then
      placed "$w" || fail "\"$4\" does not come to rest"
      echo "$w"
      return 0
    fi
    timeout 5 xdotool key Escape
    tries=$((tries + 1))
  done
  fail "the menu item of \"$4\" opened nothing"
}
click3_at() { # x y: the right button
  point_to "$1" "$2"
  timeout 5 xdotool click 3
}
stop_editor() {
  kill "$pid"
  wait_until 5 ended "$pid" || kill -9 "$pid" 2>/dev/null
  pid=""
}

start_game editor_run.log demo.scn
frame=$(wait_window "The Sarna Crossings, July 1942") || fail "no main window within 30 s"
quiet
# Place mode: a right click on an empty hex of open ground puts the palette's
# unit there, the hot spot on it with the unit selected.
click3_at 330 700
settled editor_placed.png
# Units/Add Reinforcement: the dialog offers the hex; OK makes the unit a group.
w=$(open_dialog 347 420 62 "Reinforce Dialog") || exit 1
enter "$w"
gone "$w" || fail "the Reinforce Dialog stays open"
# A left click makes a stack the hot spot, a double click selects its units;
# the first tool-bar button switches to move mode; a right click one hex on moves them.
click_at 395 745
quiet
timeout 5 xdotool click --repeat 2 --delay 80 1
quiet
click_at 16 41
quiet
click3_at 421 760
quiet
# Scenario/Header: the title edit has the focus with its text selected.
w=$(open_dialog 75 98 37 "Header Dialog") || exit 1
timeout 5 xdotool key ctrl+a
timeout 5 xdotool type --delay 20 "$title"
timeout 5 xdotool key Return
gone "$w" || fail "the Header Dialog stays open"
# Units/Scheduled lists the new group first (the earliest date).
w=$(open_dialog 347 390 37 "Scheduled Dialog") || exit 1
settled editor_scheduled.png
# Escape: Return in the focused list would open the group's unit list.
timeout 5 xdotool key Escape
gone "$w" || fail "the Scheduled Dialog stays open"
# File/Save As under a new name, in the test's own folder.
w=$(open_dialog 19 63 112 "Save As") || exit 1
settled editor_save_as.png
timeout 5 xdotool key ctrl+a
timeout 5 xdotool type --delay 30 "$edited"
timeout 5 xdotool key Return
wait_until 10 test -s "$edited" || fail "Save As wrote no file"
gone "$w" || fail "Save As stays open"
stop_editor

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
start_game editor_run_damaged.log "$damaged"
box=$(wait_window "File Read Error") || fail "no \"File Read Error\" for the damaged copy"
placed "$box" || fail "the error box does not come to rest"
settled editor_damaged.png
enter "$box"
gone "$box" || fail "the error box stays after Return"
stop_editor
[ "$(md5sum "$damaged" | cut -d' ' -f1)" = "$sum" ] || fail "the damaged copy changed"
echo "PASS"
