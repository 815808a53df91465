#!/bin/sh
# The Units menu on a virtual X display, on the demo battle: Units/Scheduled
# lists the reinforcements; a double click shows a group's counters in the
# Unit List dialog; Units/Supply Variations lists the supply changes. Each list
# shows as many lines as the headless game lists (frame_expect).
# Screenshots stay in the output folder.
# Usage: gui_units.sh <Tarvel51> <frame_expect> <data folder> <output folder>
# Run it through xvfb-run; every wait has a limit.
set -u
program=$1
expect=$2
data=$3
out=$4
prefix=units
. "$(dirname "$0")/gui_lib.sh"
gui_setup intro=0 blink=0
title=$(sed -n 2p demo.scn | tr -d '\r')
# A dialog's screenshot, cropped.
look_at() { # window-id name
  placed "$1" || fail "the $2 dialog does not come to rest"
  settled "units_$2_screen.png"
  drawn "units_$2_screen.png" "$1" "$2"
}
# The lines of text a part of a dialog's screenshot shows are the lines expected.
lines_are() { # name expected x y w h
  shown=$(text_lines "units_$1_screen.png" "$3" "$4" "$5" "$6")
  echo "the $1 dialog shows $shown lines of $2"
  [ "$shown" = "$2" ] || fail "the $1 dialog shows $shown lines, not $2"
}
close_with_escape() { # window-id name
  key_to "$1" Escape
  gone "$1" || fail "the $2 dialog stays after Escape"
}
# A line of the Units menu, y pixels below its popup's top: a click on the
# menu's title (the sixth on the bar, 326 pixels in), then on the line.
units_item() { # y name
  open_menu 326
  settled "units_menu_$2.png"
  choose_in_menu "$1"
}

start_game units_run.log demo.scn
answer_sides
box=$(wait_window "Axis Command Report") || fail "no phase box within 30 s"
frame=$(wait_window "$title") || fail "no main window \"$title\""
close_phase_box "$box"
quiet

# Units/Scheduled, the menu's first line; a double click on its first line.
units_item 12 scheduled
sched=$(wait_window "Scheduled Dialog") || fail "no Scheduled Dialog from the Units menu"
look_at "$sched" scheduled
# A line for each group still to come whose side has no fog of war: the
# supply units of a battle without the explicit supply rule are gone, and
# with them a group that held only one. Its list at 6, 14, 338 x 92 of
# 350 x 130 dialog units.
"$expect" scheduled > "$out/units_scheduled.txt" || fail "frame_expect scheduled"
lines_are scheduled $(wc -l < "$out/units_scheduled.txt") $(dialog_part "$sched" 6 14 338 92 350 130)
set -- $(geometry "$sched")
point_to $(($1 + $3 / 3)) $(($2 + $4 * 19 / 130 + 4))
timeout 5 xdotool click --repeat 2 --delay 80 1
counters=$(wait_window "Unit List Dialog") || fail "no Unit List Dialog after a double click"
look_at "$counters" counters
# A line for each unit of the first group. The symbols of the lines touch, so
# the lines are counted on their first letters: the list at 6, 6, 349 x 88
# of 361 x 119 dialog units; its text 25 pixels in.
set -- $(dialog_part "$counters" 6 6 349 88 361 119)
lines_are counters $(sed -n '1s/ .*//p' "$out/units_scheduled.txt") $(($1 + 25)) "$2" 8 "$4"
close_with_escape "$counters" counters
close_with_escape "$sched" scheduled

# Units/Supply Variations: the seventh line, below a separator.
units_item 163 supply
var=$(wait_window "Supply Variation Dialog") || fail "no Supply Variation Dialog from the Units menu"
look_at "$var" supply
# Its list at 6, 14, 318 x 99 of 330 x 137 dialog units.
"$expect" supply > "$out/units_supply.txt" || fail "frame_expect supply"
lines_are supply $(wc -l < "$out/units_supply.txt") $(dialog_part "$var" 6 14 318 99 330 137)
close_with_escape "$var" supply

echo "PASS: the Units menu's lists; screenshots in $out"
