#!/bin/sh
# Dialogs during a battle on a virtual X display: a click on one of the
# Optional Rules dialog's boxes only says that the rules are fixed, and the
# box shows no change, neither behind that message nor after it; the Victory
# Dialog and the Selection Dialog show their rows. The screenshots (rules_*.png) stay in the output
# folder.
# Usage: gui_dialogs.sh <Tarvel51> <data folder> <output folder>
# Run it through xvfb-run; every wait has a limit.
set -u
program=$1
data=$2
out=$3
prefix=rules
. "$(dirname "$0")/gui_lib.sh"
gui_setup intro=0 blink=0
title=$(sed -n 2p demo.scn | tr -d '\r')

start_game rules_run.log demo.scn
answer_sides
box=$(wait_window "Axis Command Report") || fail "no phase box within 30 s"
frame=$(wait_window "$title") || fail "no main window \"$title\""
close_phase_box "$box"
# The first rule's check box and its label, as a picture of its own.
first_box() { # screenshot out
  set -- "$1" "$2" $(geometry "$dialog")
  crop "$out/$1" $(($3 + 6 * $5 / 340)) $(($4 + 6 * $6 / 196)) $((100 * $5 / 340)) $((14 * $6 / 196)) "$out/$2"
}

# Settings is the twelfth title of the menu bar; Optional Rules... its last item
# (keys do not reach an open menu without a window manager).
dialog=""
tries=0
while [ $tries -lt 4 ] && [ -z "$dialog" ]; do
  set -- $(geometry "$frame")
  click_at $(($1 + 560)) $(($2 + 12))
  sleep 0.5
  click_at $(($1 + 610)) $(($2 + 591))
  i=0
  while [ $i -lt 10 ] && [ -z "$dialog" ]; do dialog=$(find_window "Optional Rules Dialog"); sleep 0.5; i=$((i + 1)); done
  [ -z "$dialog" ] && key Escape
  tries=$((tries + 1))
done
[ -n "$dialog" ] || fail "Settings/Optional Rules... shows no Optional Rules Dialog"
settled rules_before.png
drawn rules_before.png "$dialog" dialog
first_box rules_before.png rules_box_before.png

# A click on the first box: only the message, and the box as it was behind it.
press_in "$dialog" 12 13 340 196
message=$(wait_window "Optional Rule Dialog") || fail "a click on a locked rule shows no message"
settled rules_message.png
first_box rules_message.png rules_box_message.png
[ "$(differ "$out/rules_box_message.png" "$out/rules_box_before.png")" = "0" ] ||
  fail "the locked box changed behind the message"
enter "$message"
gone "$message" || fail "the message stays after OK"
# The pointer off the box, so that it shows no hover shade.
set -- $(geometry "$dialog")
timeout 5 xdotool mousemove $(($1 + $3 / 2)) $(($2 + $4 - 5))
settled rules_after.png
first_box rules_after.png rules_box_after.png
[ "$(differ "$out/rules_box_after.png" "$out/rules_box_before.png")" = "0" ] ||
  fail "the locked box changed after the message"
key_to "$dialog" Escape
gone "$dialog" || fail "the Optional Rules Dialog stays after Escape"

# Info/Victory...: the fifth item of the Info menu, the seventh title.
victory=""
tries=0
while [ $tries -lt 4 ] && [ -z "$victory" ]; do
  set -- $(geometry "$frame")
  click_at $(($1 + 372)) $(($2 + 12))
  sleep 0.5
  click_at $(($1 + 410)) $(($2 + 137))
  i=0
  while [ $i -lt 10 ] && [ -z "$victory" ]; do victory=$(find_window "Victory Dialog"); sleep 0.5; i=$((i + 1)); done
  [ -z "$victory" ] && key Escape
  tries=$((tries + 1))
done
[ -n "$victory" ] || fail "Info/Victory... shows no Victory Dialog"
settled rules_victory_screen.png
drawn rules_victory_screen.png "$victory" victory
enter "$victory"
gone "$victory" || fail "the Victory Dialog stays after OK"

# Space: the Selection Dialog of the hot spot's stack, one unit symbol a line;
# the hot spot goes to a stack of the demo's opening view first.
set -- $(geometry "$frame")
click_at $(($1 + 394)) $(($2 + 746))
sleep 1
key space
selection=$(wait_window "Selection Dialog") || fail "Space shows no Selection Dialog"
settled rules_selection_screen.png
drawn rules_selection_screen.png "$selection" selection
key_to "$selection" Escape
gone "$selection" || fail "the Selection Dialog stays after Escape"
echo "PASS"
