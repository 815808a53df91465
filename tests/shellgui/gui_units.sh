#!/bin/sh
# The Units menu on a virtual X display, on the demo battle: Units/Scheduled
# lists the reinforcements; a double click shows a group's counters in the
# Unit List dialog; Units/Supply Variations lists the supply changes.
# Screenshots stay in the output folder.
# Usage: gui_units.sh <Tarvel51> <scncheck> <data folder> <output folder>
# Run it through xvfb-run; every wait has a limit.
set -u
program=$1
scncheck=$2
data=$3
out=$4
prefix=units
. "$(dirname "$0")/gui_lib.sh"
gui_setup intro=0 blink=0
title=$(sed -n 2p demo.scn | tr -d '\r')
# A dialog's screenshot, cropped; it must show more than two colours.
look_at() { # window-id name
  placed "$1" || fail "the $2 dialog does not come to rest"
  settled "units_$2_screen.png"
  drawn "units_$2_screen.png" "$1" "$2"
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
# A line for each group still to come, no more than the scenario schedules:
# its list at 6, 14, 338 x 92 of 350 x 130 dialog units.
groups=$("$scncheck" demo.scn | sed -n 's/^[A-Za-z]*: .* in \([0-9]*\) reinforcements.*/\1/p' | awk '{n += $1} END {print n + 0}')
shown=$(text_lines units_scheduled_screen.png $(dialog_part "$sched" 6 14 338 92 350 130))
echo "the Scheduled Dialog lists $shown lines for $groups groups"
[ "$shown" -ge 1 ] && [ "$shown" -le "$groups" ] || fail "the Scheduled Dialog lists $shown lines for $groups groups"
set -- $(geometry "$sched")
point_to $(($1 + $3 / 3)) $(($2 + $4 * 19 / 130 + 4))
timeout 5 xdotool click --repeat 2 --delay 80 1
counters=$(wait_window "Unit List Dialog") || fail "no Unit List Dialog after a double click"
look_at "$counters" counters
close_with_escape "$counters" counters
close_with_escape "$sched" scheduled

# Units/Supply Variations: the seventh line, below a separator.
units_item 163 supply
var=$(wait_window "Supply Variation Dialog") || fail "no Supply Variation Dialog from the Units menu"
look_at "$var" supply
close_with_escape "$var" supply

echo "PASS: the Units menu's lists; screenshots in $out"
