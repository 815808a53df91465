#!/bin/sh
# Starts the game on a virtual X display, waits for its main window, keeps a
# screenshot and checks the window's title and menu bar.
# Usage: gui_smoke.sh <Tarvel51> <data folder> <folder for the screenshot>
# Run it through xvfb-run; every wait has a limit.
set -u
program=$1
data=$2
out=$3
prefix=smoke
expect=""
title="Tarvel '51"
. "$(dirname "$0")/../shellgui/gui_lib.sh"
# A fresh profile without the start's File Selection, whose modal loop greys the menu bar.
gui_setup prompt=0
rm -f "$out/gui_smoke.png"
start_game smoke_run.log

window=$(wait_window "$title") || fail "no visible window named \"$title\" within 30 s"
# The first paint and the menu bar at rest.
settled gui_smoke.png
ended "$pid" && fail "the program ended after showing its window"

name=$(timeout 5 xdotool getwindowname "$window")
[ "$name" = "$title" ] || fail "window title is \"$name\""

set -- $(geometry "$window")
x=$1 y=$2 w=$3 h=$4
echo "window $window at $x,$y size ${w}x$h"
[ "$w" -ge 400 ] && [ "$h" -ge 200 ] || fail "window is only ${w}x$h"
# Maximised: with no window manager on the virtual display it takes the whole screen.
set -- $(timeout 5 xwininfo -root | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w, h}')
[ "$w" -eq "$1" ] && [ "$h" -eq "$2" ] || fail "window ${w}x$h is not maximised on the $1x$2 screen"

# The menu bar is the strip along the window's top edge: its item texts give it
# many dark pixels.
bar=$(timeout 20 convert "$out/gui_smoke.png" -crop "${w}x28+$x+$y" +repage -colorspace Gray \
      -threshold 50% -negate -format "%[fx:int(mean*1000)]" info:)
echo "dark pixels per mille: menu bar strip $bar"
[ "$bar" -ge 5 ] || fail "no menu bar texts along the window's top edge"
echo "PASS: window \"$name\" with its menu bar; screenshot $out/gui_smoke.png"
