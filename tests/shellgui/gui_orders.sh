#!/bin/sh
# Orders on a virtual X display, on the small orders battle: a double click
# selects the road stack, a right click down the road moves it to the town and
# U brings it back; Ctrl and a right click from the artillery on the two
# Russian units ask for the target and report the fire; from the infantry a
# right click on them shows the Assault Status, Assault/Resolve Assault the
# Assault Results; E shows the Artillery dialog. After each step the status
# bar's pane 2 tells which hex the hex information area follows, and the open
# dialog is found by its title. Screenshots stay in the output folder.
# Usage: gui_orders.sh <Tarvel51> <frame_expect> <data folder> <battle> <output folder>
set -u
program=$1
expect=$2
data=$3
battle=$4
out=$5
prefix=orders
. "$(dirname "$0")/gui_lib.sh"
# No blinking hot spot, no introduction, no sounds to wait for.
gui_setup blink=0 intro=0 sound=0 background=0
title=$(sed -n 2p "$battle" | tr -d '\r')

# Dismisses every window of that title that opens until the screen comes to
# rest without one (reports that follow one another; each shot takes its time).
report_shown() { [ -n "$(find_window "$1")" ]; }
dismiss_all() { # title
  k=0
  while [ $k -lt 8 ]; do
    w=$(find_window "$1")
    if [ -z "$w" ]; then
      quiet
      # A reaction shot is paced by a timer: its report may follow a quiet screen.
      wait_until 3 report_shown "$1" || return 0
      w=$(find_window "$1")
    fi
    enter "$w"
    gone "$w"
    k=$((k + 1))
  done
}
at_hex() { # column row -> screen point of the hex centre (the map scrolled to its corner)
  set -- $("$expect" hex "$1" "$2")
  echo $((map_left + $1)) $((map_top + $2))
}
click_hex() { # button column row [modifier]
  b=$1
  set -- $(at_hex "$2" "$3") "${4:-}"
  point_to "$1" "$2"
  if [ -n "$3" ]; then
    # The key held a moment first: under load the toolkit may read the click
    # before a key pressed just ahead of it.
    timeout 5 xdotool keydown "$3" sleep 0.2 click "$b" sleep 0.1 keyup "$3"
  else
    timeout 5 xdotool click "$b"
  fi
  quiet
}
select_hex() { # column row: a click, then a double click selects its units
  click_hex 1 "$1" "$2"
  set -- $(at_hex "$1" "$2")
  point_to "$1" "$2"
  timeout 5 xdotool click --repeat 2 --delay 80 1
  quiet
}
pane2_shows() { # step column row: the hex information area follows that hex
  shot "orders_$1.png"
  pane2_is "orders_$1.png" "$2" "$3" || fail "after $1 pane 2 does not show ($2, $3)"
  echo "$1: the hex information area follows ($2, $3)"
}
# The dialog of that title opens; its id goes to $dialog.
expect_dialog() { # title step
  dialog=$(wait_window "$1") || {
    shot "orders_no_$2.png"
    for w in $(timeout 5 xdotool search --onlyvisible --name "." 2>/dev/null); do timeout 5 xdotool getwindowname "$w"; done
    fail "no \"$1\" at $2"
  }
  placed "$dialog" || fail "the $1 does not come to rest"
}
close_dialog() { # name
  enter "$dialog"
  gone "$dialog" || fail "the $1 stays after Enter"
}

start_game orders_run.log "$battle"
answer_sides
box=$(wait_window "Axis Command Report") || fail "no phase box within 30 s"
frame=$(wait_window "$title") || fail "no main window \"$title\""
close_phase_box "$box"

# The map scrolled to its top-left corner; the headless map's corner marks where it starts.
to_corner
shot orders_start.png
set -- $(map_origin "$out/orders_start.png" 16 13 120 20 200 200) || fail "no map beside the hex information area"
map_left=$1
map_top=$2
echo "map window at $map_left,$map_top"

# 1. A double click selects the road stack; a right click in the town moves it there.
select_hex 3 14
pane2_shows selected 3 14
click_hex 3 7 14
# The route keeps pane 2 as it was (a click would forget the undo); the area's
# terrain box shows the town instead of the road hex.
shot orders_moved.png
terrain() { crop "$out/orders_$1.png" 0 $((map_top + 245)) 180 100 "$out/orders_terrain_$1.png"; }
terrain selected
terrain moved
[ "$(differ "$out/orders_terrain_selected.png" "$out/orders_terrain_moved.png")" != "0" ] ||
  fail "the hex information area still shows the road hex after the move"
# 2. U takes the move back: the town is empty again and the road hex shows the units.
key u
click_hex 1 3 14
pane2_shows undone 3 14
terrain undone
[ "$(differ "$out/orders_terrain_selected.png" "$out/orders_terrain_undone.png")" = "0" ] ||
  fail "the road hex does not show as before the move"

# 3. Ctrl and a right click from the artillery on the two Russian units: the
# Target dialog (the hex holds two), then the Fire Report.
select_hex 21 20
click_hex 3 24 20 ctrl
# Under load the toolkit can see the click before the Ctrl that xdotool pressed
# a moment earlier: the click is then a move, which fails and changes nothing.
tries=1
while [ $tries -lt 4 ] && [ -z "$(find_window "Target Dialog")" ] && ! wait_until 5 report_shown "Target Dialog"; do
  echo "the Ctrl click was taken for a plain one: once more"
  click_hex 3 24 20 ctrl
  tries=$((tries + 1))
done
expect_dialog "Target Dialog" target
pane2_shows target_dialog 21 20
close_dialog "Target dialog"
expect_dialog "Fire Report" fire
pane2_shows fire_report 21 20
close_dialog "Fire Report"
dismiss_all "Fire Report"

# 4. A right click from the infantry on the two Russian units: the Assault
# Status with the odds; then Assault/Resolve Assault, the menu's fourth item:
# the Assault Results, the hot spot on the defending hex.
select_hex 23 20
click_hex 3 24 20
expect_dialog "Assault Status" assault
pane2_shows assault_status 23 20
close_dialog "Assault Status"
dismiss_all "Fire Report"
open_menu 268
settled orders_assault_menu.png
# The menu's fourth line, 25 pixels a line.
choose_in_menu 87
expect_dialog "Assault Results" resolve
pane2_shows assault_results 24 20
close_dialog "Assault Results"
dismiss_all "Fire Report"

# 5. E: the Artillery dialog with the battery.
key e
expect_dialog "Artillery Dialog" artillery
pane2_shows artillery_dialog 24 20

echo "PASS: move, undo, fire, assault and the Artillery dialog by mouse and keys; screenshots in $out"
