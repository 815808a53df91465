#!/bin/sh
# The Units menu on a virtual X display, on the demo battle: Units/Scheduled
# lists the reinforcements; a double click shows a group's counters in the
# Unit List dialog; Units/Supply Variations lists the supply changes.
# Screenshots stay in the output folder.
# Usage: gui_units.sh <Tarvel51> <data folder> <output folder>
# Run it through xvfb-run; every wait has a limit.
set -u
program=$1
data=$2
out=$3
mkdir -p "$out"
rm -f "$out"/units_*.png "$out"/units_*.log

export ASAN_OPTIONS="detect_leaks=0"
export SDL_AUDIODRIVER=dummy
export XDG_CONFIG_HOME="$out/units_config"
rm -rf "$XDG_CONFIG_HOME"
profile="$XDG_CONFIG_HOME/Tessaly Softlab/Tarvel51.ini"
mkdir -p "$(dirname "$profile")"
printf '[Options]\nintro=0\nblink=0\n' > "$profile"

cd "$data" || exit 1
title=$(sed -n 2p demo.scn | tr -d '\r')
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  sleep 1
  [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; tail -20 "$out/units_run.log" 2>/dev/null; exit 1; }

prefix=units
. "$(dirname "$0")/gui_lib.sh"
# A dialog's screenshot must show more than two colours: its controls drew.
drawn() { # screenshot window-id name
  set -- "$1" "$2" "$3" $(geometry "$2")
  crop "$out/$1" "$4" "$5" "$6" "$7" "$out/units_$3.png"
  colours=$(timeout 10 convert "$out/units_$3.png" -format "%k" info:)
  [ "$colours" -gt 2 ] || fail "the $3 dialog shows $colours colours"
  echo "the $3 dialog ($6x$7) shows $colours colours"
}
# A line of the Units menu, y pixels below the frame's top: a click on the
# menu's title (the sixth on the bar, 326 pixels in), then on the line.
units_item() { # y name
  set -- "$1" "$2" $(geometry "$frame")
  timeout 5 xdotool mousemove $(($3 + 326)) $(($4 + 12))
  sleep 0.5
  timeout 5 xdotool click 1
  sleep 1
  for y in 37 "$1"; do
    timeout 5 xdotool mousemove $(($3 + 376)) $(($4 + y))
    sleep 0.3
  done
  sleep 0.5
  shot "units_menu_$2.png"
  timeout 5 xdotool click 1
}

"$program" demo.scn > "$out/units_run.log" 2>&1 &
pid=$!
answer_sides
box=$(wait_window "Axis Command Report") || fail "no phase box within 30 s"
frame=$(wait_window "$title") || fail "no main window \"$title\""
sleep 2
set -- $(geometry "$box")
timeout 5 xdotool mousemove $(($1 + $3 * 403 / 450)) $(($2 + $4 * 190 / 214))
sleep 0.5
timeout 5 xdotool click 1
gone "$box" || fail "the phase box stays after OK"
sleep 1

# Units/Scheduled, the menu's first line; a double click on its first line.
units_item 37 scheduled
sched=$(wait_window "Scheduled Dialog") || fail "no Scheduled Dialog from the Units menu"
sleep 1
shot units_scheduled_screen.png
drawn units_scheduled_screen.png "$sched" scheduled
set -- $(geometry "$sched")
timeout 5 xdotool mousemove $(($1 + $3 / 3)) $(($2 + $4 * 19 / 130 + 4))
sleep 0.5
timeout 5 xdotool click --repeat 2 --delay 80 1
counters=$(wait_window "Unit List Dialog") || fail "no Unit List Dialog after a double click"
sleep 1
shot units_counters_screen.png
drawn units_counters_screen.png "$counters" counters
timeout 5 xdotool windowfocus --sync "$counters" 2>/dev/null
timeout 5 xdotool key Escape
gone "$counters" || fail "the Unit List Dialog stays after Escape"
timeout 5 xdotool windowfocus --sync "$sched" 2>/dev/null
timeout 5 xdotool key Escape
gone "$sched" || fail "the Scheduled Dialog stays after Escape"

# Units/Supply Variations: the seventh line, below a separator.
units_item 188 supply
var=$(wait_window "Supply Variation Dialog") || fail "no Supply Variation Dialog from the Units menu"
sleep 1
shot units_supply_screen.png
drawn units_supply_screen.png "$var" supply
timeout 5 xdotool windowfocus --sync "$var" 2>/dev/null
timeout 5 xdotool key Escape
gone "$var" || fail "the Supply Variation Dialog stays after Escape"

echo "PASS: the Units menu's lists; screenshots in $out"
