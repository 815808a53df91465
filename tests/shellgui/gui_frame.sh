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
prefix=frame
. "$(dirname "$0")/gui_lib.sh"
# A hot spot that does not blink keeps the screenshots still.
gui_setup blink=0
title=$(sed -n 2p demo.scn | tr -d '\r')
start() { start_game "$1" demo.scn; } # log name
sized() { # w h: the main window has that size
  set -- "$1" "$2" $(geometry "$frame")
  [ "$5" -eq "$1" ] && [ "$6" -eq "$2" ]
}

# 1. The introduction's clip and then the cover picture play on the black
# backdrop; then the battle shows, with the Axis command report in the phase box.
set -- $(timeout 10 identify -format "%w %h" cover.bmp)
cover_x=$(((1280 - $1) / 2))
cover_y=$(((1024 - $2) / 2))
start frame_run1.log
clip=""
cover=""
i=0
while [ $i -lt 80 ] && [ -z "$cover" ]; do
  kill -0 "$pid" 2>/dev/null || fail "the program ended during the introduction"
  timeout 20 import -window root "$out/frame_intro.png" 2>/dev/null || continue
  crop "$out/frame_intro.png" $cover_x $cover_y "$1" "$2" "$out/frame_intro_centre.png"
  if [ "$(differ "$out/frame_intro_centre.png" cover.bmp)" = "0" ]; then
    cover=yes
    mv "$out/frame_intro.png" "$out/frame_intro_cover.png"
  elif [ -z "$clip" ] && timeout 10 convert "$out/frame_intro.png" -crop 8x8+0+0 +repage -format "%[fx:maxima.r+maxima.g+maxima.b]" info: | grep -q "^0" &&
       ! timeout 10 convert "$out/frame_intro.png" -crop 64x64+608+480 +repage -format "%[fx:maxima.r+maxima.g+maxima.b]" info: | grep -q "^0$"; then
    clip=yes
    mv "$out/frame_intro.png" "$out/frame_intro_clip.png"
  fi
  i=$((i + 1))
done
[ -n "$clip" ] || fail "no introduction clip on a black backdrop"
[ -n "$cover" ] || fail "no cover picture after the clip"
echo "the introduction's clip and the cover picture played"
answer_sides
box=$(wait_window "Axis Command Report") || fail "no phase box \"Axis Command Report\" within 30 s"
frame=$(wait_window "$title") || fail "no main window \"$title\""
placed "$box" || fail "the phase box does not come to rest"
# Nothing draws with GL, so no GL driver (a software one weighs tens of megabytes).
! grep -q "swrast_dri\|libGLX_mesa\|libLLVM" "/proc/$pid/maps" || fail "a GL driver was loaded"
echo "no GL driver loaded"
settled frame_start.png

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

close_phase_box "$box"

# 3. The map starts right of the hex information area, below the bars. The
# headless map's top-left corner (its margin and first hexes) marks it.
to_corner
shot frame_corner_start.png
set -- $(map_origin "$out/frame_corner_start.png" 16 13 120 20 200 200) || fail "no map beside the hex information area"
map_left=$1
map_top=$2
start_top=$map_top
echo "map window at $map_left,$map_top"
[ "$map_left" -eq 188 ] || fail "the map starts at x $map_left, not right of a 188 wide hex information area"

# 4. A click on hex (3, 3) puts its coordinates in status-bar pane 2.
set -- $("$expect" hex 3 3)
click_at $((map_left + $1)) $((map_top + $2))
settled frame_click.png
pane2_is frame_click.png 3 3 || fail "pane 2 does not show (3, 3)"
echo "pane 2 shows the clicked hex"

# 5. Resized to 900 x 700 (the map no longer fits): the hex information area
# stays 188 wide on the left, the map fills the rest.
timeout 5 xdotool windowsize --sync "$frame" 900 700 2>/dev/null || timeout 5 xdotool windowsize "$frame" 900 700
wait_until 10 sized 900 700 || fail "the window is $(geometry "$frame") after the resize"
quiet
set -- $(geometry "$frame")
[ "$3" -eq 900 ] && [ "$4" -eq 700 ] || fail "the window is $3x$4 after the resize"
to_corner
shot frame_900x700.png
# The tool bar may wrap to a second row at this width: the map starts lower.
set -- $(map_origin "$out/frame_900x700.png" 3 3 120 20 200 200) || fail "no map after the resize"
map_left=$1
map_top=$2
echo "resized: map window at $map_left,$map_top"
[ "$map_left" -eq 188 ] || fail "after the resize the map starts at x $map_left"

# 6. One Right arrow from the top-left corner scrolls one column; the map shows
# what the headless map composes, pixel for pixel, before and after.
timeout 5 xdotool key --window "$frame" Right
changed frame_900x700.png frame_scrolled.png
for column in 0 1; do
  "$expect" map 800 600 $column 0 3 3 "$out/frame_map_$column.bmp" || fail "frame_expect map"
done
for step in "0 frame_900x700" "1 frame_scrolled"; do
  set -- $step
  crop "$out/$2.png" $map_left "$map_top" 600 400 "$out/frame_map_shown_$1.png"
  crop "$out/frame_map_$1.bmp" 0 0 600 400 "$out/frame_map_expected_$1.png"
  d=$(differ "$out/frame_map_shown_$1.png" "$out/frame_map_expected_$1.png")
  [ "$d" = "0" ] || fail "the map at column $1 differs from work surface 2 in $d pixels"
done
echo "the map scrolls one column and shows its work surface"

# 7. File/Exit (two clicks) leaves every "Options" key.
open_menu 18
settled frame_file_menu.png
# Exit, the File menu's last item, below seven items and two separators.
choose_in_menu 189
# The started battle is unsaved: the game asks, and No closes without saving.
ask=$(wait_window "File Has Changed") || fail "no question \"File Has Changed\" after File/Exit"
placed "$ask" || fail "the question does not come to rest"
settled frame_exit_question.png
set -- $(geometry "$ask")
echo "question at $1,$2 size $3x$4"
# No is the first of the three buttons along the bottom.
click_at $(($1 + $3 / 6)) $(($2 + $4 - 20))
wait_until 15 ended "$pid" || fail "the game did not close through File/Exit"
pid=""
for key in intro prompt beep blink smooth icons outlines sound background save last initial auto complete \
           highlight encrypt nosave info ask continuous divisional altlabels counters; do
  grep -q "^$key=" "$profile" || fail "the profile has no \"$key\" after File/Exit"
done
grep -q "^blink=0" "$profile" || fail "the stored blink setting changed"
echo "File/Exit wrote every Options key"

# 8. Started again with "info" = 2: the hex information area lies along the top, 125 high.
sed -i 's/^info=.*/info=2/' "$profile"
start frame_run2.log
answer_sides
box=$(wait_window "Axis Command Report") || fail "no phase box at the second start"
frame=$(wait_window "$title") || fail "no main window at the second start"
close_phase_box "$box"
to_corner
shot frame_info_top.png
set -- $(map_origin "$out/frame_info_top.png" 16 13 0 120 120 160) || fail "no map below the hex information area"
echo "with the area along the top the map is at $1,$2"
[ "$1" -eq 0 ] && [ "$2" -eq $((start_top + 125)) ] || fail "the map is at $1,$2, not 125 below the tool bar ($start_top)"
echo "PASS: the demo battle in its window; screenshots in $out"
