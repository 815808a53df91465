#!/bin/sh
# Starts the game on a virtual X display, waits for its main window, keeps a
# screenshot and checks the window's title and menu bar.
# Usage: gui_smoke.sh <Tarvel51> <data folder> <folder for the screenshot>
# Run it through xvfb-run; every wait has a limit.
set -u
program=$1
data=$2
out=$3
shot="$out/gui_smoke.png"
title="Tarvel '51"
mkdir -p "$out"
rm -f "$shot"

# The sanitizers' leak report at exit is about the toolkit, not this test.
export ASAN_OPTIONS="detect_leaks=0"
# No sound card on the virtual display.
export SDL_AUDIODRIVER=dummy
# A fresh profile without the start's File Selection, whose modal loop greys the menu bar.
export XDG_CONFIG_HOME="$out/smoke_config"
rm -rf "$XDG_CONFIG_HOME"
mkdir -p "$XDG_CONFIG_HOME/Tessaly Softlab"
printf '[Options]\nprompt=0\n' > "$XDG_CONFIG_HOME/Tessaly Softlab/Tarvel51.ini"
cd "$data" || exit 1
"$program" > "$out/gui_smoke.log" 2>&1 &
pid=$!
cleanup() {
  kill "$pid" 2>/dev/null
  sleep 1
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; cat "$out/gui_smoke.log"; exit 1; }

window=""
i=0
while [ $i -lt 60 ]; do
  kill -0 "$pid" 2>/dev/null || fail "the program ended before showing its window"
  window=$(timeout 5 xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1)
  [ -n "$window" ] && break
  sleep 0.5
  i=$((i + 1))
done
[ -n "$window" ] || fail "no visible window named \"$title\" within 30 s"

# Let the first paint and the menu bar settle.
sleep 2
kill -0 "$pid" 2>/dev/null || fail "the program ended after showing its window"

name=$(timeout 5 xdotool getwindowname "$window")
[ "$name" = "$title" ] || fail "window title is \"$name\""

geometry=$(timeout 5 xwininfo -id "$window") || fail "xwininfo failed"
x=$(echo "$geometry" | sed -n 's/.*Absolute upper-left X: *\(-*[0-9]*\).*/\1/p')
y=$(echo "$geometry" | sed -n 's/.*Absolute upper-left Y: *\(-*[0-9]*\).*/\1/p')
w=$(echo "$geometry" | sed -n 's/.*Width: *\([0-9]*\).*/\1/p')
h=$(echo "$geometry" | sed -n 's/.*Height: *\([0-9]*\).*/\1/p')
echo "window $window at $x,$y size ${w}x$h"
[ "$w" -ge 400 ] && [ "$h" -ge 200 ] || fail "window is only ${w}x$h"
# Maximised: with no window manager on the virtual display it takes the whole screen.
root=$(timeout 5 xwininfo -root)
sw=$(echo "$root" | sed -n 's/.*Width: *\([0-9]*\).*/\1/p')
sh=$(echo "$root" | sed -n 's/.*Height: *\([0-9]*\).*/\1/p')
[ "$w" -eq "$sw" ] && [ "$h" -eq "$sh" ] || fail "window ${w}x$h is not maximised on the ${sw}x$sh screen"

timeout 20 import -window root "$shot" || fail "screenshot failed"
[ -s "$shot" ] || fail "empty screenshot"

# The menu bar is the strip along the window's top edge: its item texts give it
# many dark pixels.
strip() { # top height -> share of dark pixels in percent
  timeout 20 convert "$shot" -crop "${w}x$2+$x+$(($y + $1))" +repage -colorspace Gray \
    -threshold 50% -negate -format "%[fx:int(mean*1000)]" info:
}
bar=$(strip 0 28)
echo "dark pixels per mille: menu bar strip $bar"
[ "$bar" -ge 5 ] || fail "no menu bar texts along the window's top edge"
echo "PASS: window \"$name\" with its menu bar; screenshot $shot"
