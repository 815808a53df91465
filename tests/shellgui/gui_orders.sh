#!/bin/sh
# Orders on a virtual X display, on the small orders battle: a double click
# selects the road stack, a right click down the road moves it to the town and
# U brings it back; from the infantry a right click on the two Russian units
# shows the Assault Status. After each step the status bar's pane 2 tells which hex the
# hex information area follows, and the open dialog is found by its title.
# Screenshots stay in the output folder.
# Usage: gui_orders.sh <Tarvel51> <frame_expect> <data folder> <battle> <output folder>
set -u
program=$1
expect=$2
data=$3
battle=$4
out=$5
mkdir -p "$out"
rm -f "$out"/orders_*.png "$out"/orders_*.bmp "$out"/orders_*.log

export ASAN_OPTIONS="detect_leaks=0"
export SDL_AUDIODRIVER=dummy
export XDG_CONFIG_HOME="$out/orders_config"
rm -rf "$XDG_CONFIG_HOME"
profile="$XDG_CONFIG_HOME/Tessaly Softlab/Tarvel51.ini"
mkdir -p "$(dirname "$profile")"
# No blinking hot spot, no introduction, no sounds to wait for.
printf '[Options]\nblink=0\nintro=0\nsound=0\nbackground=0\n' > "$profile"

cd "$data" || exit 1
title=$(sed -n 2p "$battle" | tr -d '\r')
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  sleep 1
  [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; tail -20 "$out/orders_run.log" 2>/dev/null; exit 1; }

find_window() { # name -> window id, or nothing
  timeout 5 xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1
}
wait_window() { # name -> window id
  i=0
  while [ $i -lt 60 ]; do
    kill -0 "$pid" 2>/dev/null || fail "the program ended while waiting for \"$1\""
    w=$(find_window "$1")
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.5
    i=$((i + 1))
  done
  return 1
}
gone() { # window id
  i=0
  while [ $i -lt 20 ]; do
    timeout 5 xwininfo -id "$1" 2>/dev/null | grep -q "IsViewable" || return 0
    sleep 0.3
    i=$((i + 1))
  done
  return 1
}
geometry() { # window id -> "x y w h"
  timeout 5 xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
    /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}'
}
shot() { timeout 20 import -window root "$out/$1" || fail "screenshot $1"; }
crop() { timeout 20 convert "$1" -crop "${4}x${5}+$2+$3" +repage "$6"; }
differ() { timeout 30 compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1; }
enter() { # window id: Enter for its default button
  timeout 5 xdotool windowfocus --sync "$1" 2>/dev/null
  timeout 5 xdotool key --window "$1" Return
}
# Dismisses every window of that title that opens within 4 s of the last
# (reports that follow one another; each shot takes its time).
dismiss_all() { # title
  k=0
  while [ $k -lt 8 ]; do
    j=0
    w=""
    while [ $j -lt 8 ] && [ -z "$w" ]; do sleep 0.5; w=$(find_window "$1"); j=$((j + 1)); done
    [ -n "$w" ] || return 0
    enter "$w"
    gone "$w"
    k=$((k + 1))
  done
}
press_button() { # window id, the button's x y w h in dialog units
  w=$1
  bx=$(( ($2 + $4 / 2) * 6 / 4 ))
  by=$(( ($3 + $5 / 2) * 13 / 8 ))
  set -- $(geometry "$w")
  timeout 5 xdotool mousemove $(($1 + bx)) $(($2 + by))
  sleep 0.4
  timeout 5 xdotool click 1
}
at_hex() { # column row -> screen point of the hex centre (the map scrolled to its corner)
  set -- $("$expect" hex "$1" "$2")
  echo $((map_left + $1)) $((map_top + $2))
}
click_hex() { # button column row [modifier]
  b=$1
  set -- $(at_hex "$2" "$3") "${4:-}"
  timeout 5 xdotool mousemove "$1" "$2"
  sleep 0.4
  if [ -n "$3" ]; then
    timeout 5 xdotool keydown "$3" click "$b" keyup "$3"
  else
    timeout 5 xdotool click "$b"
  fi
  sleep 1
}
double_click_hex() { # column row
  set -- $(at_hex "$1" "$2")
  timeout 5 xdotool mousemove "$1" "$2"
  sleep 0.4
  timeout 5 xdotool click --repeat 2 --delay 80 1
  sleep 1
}
key() { # key name
  timeout 5 xdotool windowfocus --sync "$frame" 2>/dev/null
  timeout 5 xdotool key --window "$frame" "$1"
  sleep 1
}
pane2_shows() { # step column row: the hex information area follows that hex
  shot "orders_$1.png"
  set -- "$1" "$2" "$3" $(geometry "$frame")
  "$expect" pane2 "$6" "$2" "$3" "$out/orders_pane2_expected.bmp" || fail "frame_expect pane2"
  crop "$out/orders_$1.png" $(($4 + $6 - 50)) $(($5 + $7 - 20)) 50 20 "$out/orders_pane2_shown.png"
  d=$(differ "$out/orders_pane2_shown.png" "$out/orders_pane2_expected.bmp")
  [ "$d" = "0" ] || fail "after $1 pane 2 does not show ($2, $3): $d pixels differ"
  echo "$1: the hex information area follows ($2, $3)"
}

"$program" "$battle" > "$out/orders_run.log" 2>&1 &
pid=$!
# The start-up question who plays which side: both by hand, as it stands.
ask=$(wait_window "A/I Selection Dialog") || fail "no A/I Selection Dialog within 30 s"
sleep 1
enter "$ask"
gone "$ask" || fail "the A/I Selection Dialog stays after Enter"
box=$(wait_window "Axis Command Report") || fail "no phase box within 30 s"
frame=$(wait_window "$title") || fail "no main window \"$title\""
sleep 1
enter "$box"
gone "$box" || fail "the phase box stays after Enter"

# The map scrolled to its top-left corner; the headless map's corner marks where it starts.
timeout 5 xdotool windowfocus --sync "$frame" 2>/dev/null
timeout 10 xdotool key --window "$frame" --repeat 60 --delay 5 Left
timeout 10 xdotool key --window "$frame" --repeat 60 --delay 5 Up
sleep 1
shot orders_start.png
"$expect" map 800 600 0 0 16 13 "$out/orders_map.bmp" || fail "frame_expect map"
crop "$out/orders_map.bmp" 0 0 48 36 "$out/orders_corner.png"
crop "$out/orders_start.png" 120 20 200 200 "$out/orders_region.png"
r=$(timeout 120 compare -metric AE -subimage-search "$out/orders_region.png" "$out/orders_corner.png" null: 2>&1 | head -n 1)
case "$r" in
  "0 @ "*) set -- $(echo "$r" | sed 's/.*@ //; s/,/ /') ;;
  *) fail "no map beside the hex information area ($r)" ;;
esac
map_left=$(($1 + 120))
map_top=$(($2 + 20))
echo "map window at $map_left,$map_top"

# 1. A double click selects the road stack; a right click in the town moves it there.
click_hex 1 3 14
double_click_hex 3 14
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

# 3. A right click from the infantry on the two Russian units: the Assault Status with the odds.
click_hex 1 23 20
double_click_hex 23 20
click_hex 3 24 20
status=$(wait_window "Assault Status") || {
  shot orders_no_status.png
  for w in $(timeout 5 xdotool search --onlyvisible --name "." 2>/dev/null); do timeout 5 xdotool getwindowname "$w"; done
  fail "no Assault Status after the assault order"
}
sleep 1
shot orders_assault_status.png
# OK, the box's only button, at its bottom right.
set -- $(geometry "$status")
timeout 5 xdotool mousemove $(($1 + $3 - 50)) $(($2 + $4 - 24))
sleep 0.4
timeout 5 xdotool click 1
gone "$status" || fail "the Assault Status stays after OK"
dismiss_all "Fire Report"

echo "PASS: move, undo and an assault order by mouse and keys; screenshots in $out"
