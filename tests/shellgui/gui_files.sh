#!/bin/sh
# The game started with no arguments on a virtual X display: File Selection
# with the demo, the A/I Selection dialog, the phase box; the first Turn/Next
# asks where to save (Auto Save, no file yet); then, with the test mode's
# continuous reports, Turn/Next to the end of the scenario and its victory
# picture. Screenshots stay in the output folder.
# Usage: gui_files.sh <Tarvel51> <frame_expect> <data folder> <output folder>
# Run it through xvfb-run; every wait has a limit.
set -u
program=$1
expect=$2
data=$3
out=$4
prefix=files
. "$(dirname "$0")/gui_lib.sh"
gui_setup intro=0 blink=0
saved="$out/files_battle.btl"
rm -f "$saved"
title=$(sed -n 2p demo.scn | tr -d '\r')
start_game files_run.log

# 1. File Selection lists the demo (first of the scenarios, selected) with its title.
sel=$(wait_window "File Selection Dialog") || fail "no File Selection dialog within 30 s"
placed "$sel" || fail "File Selection does not come to rest"
settled files_selection.png
# OK: 22, 207, 50 x 14 of 320 x 226 dialog units.
press_in "$sel" 47 214 320 226
gone "$sel" || fail "File Selection stays after OK"

# 2. The A/I Selection dialog: both sides by hand.
ai=$(wait_window "A/I Selection Dialog") || fail "no A/I Selection dialog after File Selection"
placed "$ai" || fail "the A/I Selection dialog does not come to rest"
settled files_sides.png
# OK: 22, 128, 50 x 14 of 250 x 150 dialog units.
press_in "$ai" 47 135 250 150
gone "$ai" || fail "the A/I Selection dialog stays after OK"

# 3. The phase box of the first phase.
box=$(wait_window "Axis Command Report") || fail "no phase box after the A/I Selection dialog"
frame=$(wait_window "$title") || fail "no main window \"$title\""
placed "$box" || fail "the phase box does not come to rest"
settled files_phase_box.png
close_phase_box "$box"

# Turn/Next is the tool bar's seventh button (27 x 26): 127 to 154 across, just above
# the map (the hex information area lies to the left of the map, not above it).
to_corner
shot files_corner.png
set -- $(map_origin "$out/files_corner.png" 16 13 120 20 200 200) || fail "no map found on the screen"
set -- $(geometry "$frame") "$2"
next_x=$(($1 + 140))
next_y=$(($5 - 16))
echo "Turn/Next at $next_x,$next_y"

# 4. The first Turn/Next: Auto Save with no file yet opens Save As.
click_at $next_x $next_y
save=$(wait_window "Save As") || fail "no Save As dialog at the first Turn/Next"
placed "$save" || fail "Save As does not come to rest"
settled files_save_as.png
key_to "$save" ctrl+a
timeout 5 xdotool type --delay 20 "$saved"
timeout 5 xdotool key Return
gone "$save" || fail "Save As stays"
box=$(wait_window "Russian Command Report") || fail "no phase box of the next phase"
[ -s "$saved" ] || fail "the battle was not saved as $saved"
close_phase_box "$box"
echo "saved as $saved; the next phase started"

# 5. The test mode's continuous reports, then Turn/Next to the end.
key_to "$frame" ctrl+alt+t c
mode=$(wait_window "Continuous Mode") || fail "no \"Continuous Mode\" message"
key_to "$mode" Return
gone "$mode" || fail "the Continuous Mode message stays"

# The status bar names the phase: a Turn/Next has moved on when it changes or
# a window asks something.
status_bar() { # file
  set -- "$1" $(geometry "$frame")
  timeout 20 import -window root -crop "${4}x20+$2+$(($3 + $5 - 20))" +repage "$out/$1"
}
moved_on() {
  for question in "Strategy Decision Point" "Single Use Unit Warning" "View Operation Dialog" \
                  "View Strategy Dialog" "Arrived Dialog" "Command Report"; do
    [ -n "$(find_window "$question")" ] && return 0
  done
  status_bar files_status_after.bmp
  [ "$(differ "$out/files_status_before.bmp" "$out/files_status_after.bmp")" != "0" ]
}
ended=""
n=0
while [ $n -lt 60 ] && [ -z "$ended" ]; do
  kill -0 "$pid" 2>/dev/null || fail "the program ended during the advance"
  status_bar files_status_before.bmp
  click_at $next_x $next_y
  # A click while a closing message still holds the input is lost: then once more.
  wait_until 5 moved_on || { n=$((n + 1)); continue; }
  for question in "Strategy Decision Point" "Single Use Unit Warning"; do
    w=$(find_window "$question")
    [ -n "$w" ] && key_to "$w" Return
  done
  # A decision point's View Strategy dialog takes the operation selected as it closes.
  for view in "View Operation Dialog" "View Strategy Dialog"; do
    w=$(find_window "$view")
    [ -n "$w" ] && key_to "$w" Escape
  done
  # Arrived groups are left waiting.
  w=$(find_window "Arrived Dialog")
  [ -n "$w" ] && key_to "$w" Escape
  w=$(find_window "Command Report")
  if [ -n "$w" ]; then
    settled files_time_limit.png
    key_to "$w" Return
    ended=yes
  fi
  n=$((n + 1))
done
[ -n "$ended" ] || fail "no \"Time limit reached in scenario\" after $n clicks of Turn/Next"
echo "the scenario ended after $n more clicks of Turn/Next"

# The Victory dialog names the outcome over the picture.
vic=$(wait_window "Victory Dialog") || fail "no Victory dialog at the end"
placed "$vic" || fail "the Victory dialog does not come to rest"
settled files_victory_dialog.png
key_to "$vic" Return
gone "$vic" || fail "the Victory dialog stays after OK"

# 6. The victory picture of the outcome, centred on the screen.
settled files_victory.png
found=""
for picture in avictory.bmp xvictory.bmp nvictory.bmp; do
  [ -f "$picture" ] || continue
  set -- $(timeout 10 identify -format "%w %h" "$picture")
  crop "$out/files_victory.png" $(((1280 - $1) / 2)) $(((1024 - $2) / 2)) "$1" "$2" "$out/files_victory_centre.png"
  d=$(timeout 30 compare -metric AE "$out/files_victory_centre.png" "$picture" null: 2>&1 | cut -d' ' -f1)
  [ "$d" = "0" ] && found=$picture
done
[ -n "$found" ] || fail "no victory picture in the middle of the screen"
echo "PASS: File Selection, sides, phase box, Save As, the end and the victory picture $found; screenshots in $out"
