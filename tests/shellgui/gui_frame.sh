#!/bin/sh
# The game's main window on a virtual X display: the demo battle with its
# phase box, scrolling, resizing, File/Exit and a second start with the hex
# information area along the top. What the screen shows is compared with what
# the headless backend composes (frame_expect). Screenshots stay in the output folder.
# Usage: gui_frame.sh <Tarvel51> <frame_expect> <data folder> <output folder>
# Run it through xvfb-run; every wait has a limit.
set -u
program=$1
expect=$2
data=$3
out=$4
mkdir -p "$out"
rm -f "$out"/frame_*.png "$out"/frame_*.bmp "$out"/frame_*.log

# The sanitizers' leak report at exit is about the toolkit, not this test.
export ASAN_OPTIONS="detect_leaks=0"
export SDL_AUDIODRIVER=dummy
export XDG_CONFIG_HOME="$out/frame_config"
rm -rf "$XDG_CONFIG_HOME"
profile="$XDG_CONFIG_HOME/Tessaly Softlab/Tarvel51.ini"
mkdir -p "$(dirname "$profile")"
# A hot spot that does not blink keeps the screenshots still.
printf '[Options]\nblink=0\n' > "$profile"

cd "$data" || exit 1
title=$(sed -n 2p demo.scn | tr -d '\r')
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  sleep 1
  [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; cat "$out"/frame_run*.log 2>/dev/null | tail -20; exit 1; }

wait_window() { # name -> window id
  i=0
  while [ $i -lt 60 ]; do
    kill -0 "$pid" 2>/dev/null || fail "the program ended while waiting for \"$1\""
    w=$(timeout 5 xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.5
    i=$((i + 1))
  done
  return 1
}
gone() { # window id: waits until it is no longer shown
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
pixel() { # file x y -> r,g,b
  timeout 10 convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}
differ() { # a b -> number of differing pixels
  timeout 30 compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1
}
crop() { # file x y w h out
  timeout 20 convert "$1" -crop "${4}x${5}+$2+$3" +repage "$6"
}
start() { # log name
  "$program" demo.scn > "$out/$1" 2>&1 &
  pid=$!
}
# The phase box's OK button: 244, 110, 50 x 14 dialog units.
press_ok() { # box window id
  set -- $(geometry "$1")
  timeout 5 xdotool mousemove $(($1 + 403)) $(($2 + 190))
  sleep 0.5
  timeout 5 xdotool click 1
}
# The hex information area's background.
grey="64,64,64"
# The first row from y0 down in column x whose pixel is the area's background.
area_top() { # file x y0
  y=$3
  while [ "$y" -lt $(($3 + 300)) ]; do
    [ "$(pixel "$1" "$2" "$y")" = "$grey" ] && { echo "$y"; return 0; }
    y=$((y + 1))
  done
  return 1
}

# 1. The battle shows, with the Axis command report in the phase box.
start frame_run1.log
box=$(wait_window "Axis Command Report") || fail "no phase box \"Axis Command Report\" within 30 s"
frame=$(wait_window "$title") || fail "no main window \"$title\""
sleep 2
shot frame_start.png

# 2. The phase box's picture is the strip's cell with the turn numbers 1 and 12.
set -- $(geometry "$box")
echo "phase box at $1,$2 size $3x$4"
"$expect" phase 0 1 1 12 "$out/frame_phase_expected.bmp" || fail "frame_expect phase"
crop "$out/frame_start.png" "$1" "$2" "$3" "$4" "$out/frame_phase_box.png"
found=$(timeout 120 compare -metric AE -subimage-search "$out/frame_phase_box.png" "$out/frame_phase_expected.bmp" \
        null: 2>&1 | head -n 1)
echo "best match of the composed picture in the phase box: $found"
case "$found" in
  "0 @ "*) ;;
  *) fail "the phase box does not show the composed picture";;
esac
echo "phase box picture as composed"

press_ok "$box"
gone "$box" || fail "the phase box stays after OK"

# 3. The map starts right of the hex information area, below the bars.
set -- $(geometry "$frame")
fw=$3
fh=$4
map_top=$(area_top "$out/frame_start.png" 150 0) || fail "no hex information area at the left"
map_left=188
echo "map window at $map_left,$map_top"

# 4. Resized to 900 x 700 (the map no longer fits): the hex information area stays 188 wide on the left.
timeout 5 xdotool windowsize --sync "$frame" 900 700 2>/dev/null || timeout 5 xdotool windowsize "$frame" 900 700
sleep 2
shot frame_900x700.png
set -- $(geometry "$frame")
[ "$3" -eq 900 ] && [ "$4" -eq 700 ] || fail "the window is $3x$4 after the resize"
# The tool bar may wrap to a second row at this width: the map starts lower.
map_top=$(area_top "$out/frame_900x700.png" 150 0) || fail "no hex information area at the left after the resize"
row=$((map_top + 200))
[ "$(pixel "$out/frame_900x700.png" 187 $row)" = "$grey" ] || fail "the hex information area is narrower than 188"
[ "$(pixel "$out/frame_900x700.png" 188 $row)" != "$grey" ] || fail "the hex information area is wider than 188"
[ "$(pixel "$out/frame_900x700.png" 850 $row)" != "$grey" ] || fail "the map does not fill the rest"
echo "resized: hex information area 188 wide, the map beside it"

# 5. In the smaller window, one Right arrow from the top-left corner scrolls one column; the map shows what the headless map composes.
timeout 5 xdotool windowfocus --sync "$frame" 2>/dev/null
timeout 10 xdotool key --window "$frame" --repeat 60 --delay 5 Left
timeout 10 xdotool key --window "$frame" --repeat 60 --delay 5 Up
sleep 1
shot frame_corner.png
timeout 5 xdotool key --window "$frame" Right
sleep 1
shot frame_scrolled.png
for step in "0 frame_corner" "1 frame_scrolled"; do
  set -- $step
  "$expect" map 800 600 "$1" 0 "$out/frame_map_$1.bmp" || fail "frame_expect map"
  crop "$out/$2.png" $map_left "$map_top" 600 400 "$out/frame_map_shown_$1.png"
  crop "$out/frame_map_$1.bmp" 0 0 600 400 "$out/frame_map_expected_$1.png"
  d=$(differ "$out/frame_map_shown_$1.png" "$out/frame_map_expected_$1.png")
  [ "$d" = "0" ] || fail "the map at column $1 differs from work surface 2 in $d pixels"
done
echo "the map scrolls one column and shows its work surface"

# 6. File/Exit (two clicks) leaves every "Options" key.
set -- $(geometry "$frame")
timeout 5 xdotool mousemove $(($1 + 18)) $(($2 + 10))
sleep 0.5
timeout 5 xdotool click 1
sleep 1
shot frame_file_menu.png
# Exit, the File menu's last item, below seven items and two separators.
timeout 5 xdotool mousemove $(($1 + 43)) $(($2 + 214))
sleep 0.5
timeout 5 xdotool click 1
# The started battle is unsaved: the game asks, and No closes without saving.
ask=$(wait_window "File Has Changed") || fail "no question \"File Has Changed\" after File/Exit"
sleep 1
shot frame_exit_question.png
set -- $(geometry "$ask")
echo "question at $1,$2 size $3x$4"
# No is the first of the three buttons along the bottom.
timeout 5 xdotool mousemove $(($1 + $3 / 6)) $(($2 + $4 - 20))
sleep 0.5
timeout 5 xdotool click 1
i=0
while kill -0 "$pid" 2>/dev/null && [ $i -lt 30 ]; do sleep 0.5; i=$((i + 1)); done
kill -0 "$pid" 2>/dev/null && fail "the game did not close through File/Exit"
pid=""
for key in intro prompt beep blink smooth icons outlines sound background save last initial auto complete \
           highlight encrypt nosave info ask continuous divisional altlabels counters; do
  grep -q "^$key=" "$profile" || fail "the profile has no \"$key\" after File/Exit"
done
grep -q "^blink=0" "$profile" || fail "the stored blink setting changed"
echo "File/Exit wrote every Options key"

# 7. Started again with "info" = 2: the hex information area lies along the top, 125 high.
sed -i 's/^info=.*/info=2/' "$profile"
start frame_run2.log
box=$(wait_window "Axis Command Report") || fail "no phase box at the second start"
press_ok "$box"
gone "$box" || fail "the phase box stays after OK"
sleep 1
shot frame_info_top.png
top=$(area_top "$out/frame_info_top.png" 600 0) || fail "no hex information area along the top"
[ "$(pixel "$out/frame_info_top.png" 600 $((top + 124)))" = "$grey" ] || fail "the top area is less than 125 high"
[ "$(pixel "$out/frame_info_top.png" 600 $((top + 125)))" != "$grey" ] || fail "the top area is more than 125 high"
echo "PASS: the demo battle in its window; screenshots in $out"
