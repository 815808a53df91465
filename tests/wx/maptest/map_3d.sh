#!/bin/sh
# Runs the map test program on demo.scn in 3D Normal with blinking off and a
# six-unit stack as the hot spot, and checks with real X input: the map's client
# area on screen is the composed picture, in view 0 and after the key 3 in view
# 3; three clicks on the stack change the picture only within two hex heights
# of it; after a shot animation (key S) the screen is as before it.
# Usage: map_3d.sh <maptest> <data folder> <folder for screenshots>
set -u
program=$1
data=$2
out=$3
mkdir -p "$out"
rm -f "$out"/*.png "$out"/*.bmp
options="--no-blink --view 0 --six"
. "$(dirname "$0")/maptest_run.sh"
field() { grep "^$1 " "$log" | tail -n 1 | sed -n "s/.* $2=\([^ ]*\).*/\1/p"; }
# The map's client area of a screenshot.
client() { crop "$out/$1.png" "$mx" "$my" "$mw" "$mh" "$out/$2.png"; }

wait_for "^ready"
set -- $(field ready map | tr ',' ' ')
mx=$1 my=$2 mw=$3 mh=$4
set -- $(field ready at | tr ',' ' ')
hx=$1 hy=$2
units=$(field ready units)
hh=$(field ready hh)
echo "map client at $mx,$my size ${mw}x$mh; stack of $units at $hx,$hy; hex height $hh"
[ "$units" -eq 6 ] || fail "no six-unit stack"

# 1. View 0: the map's client area equals work surface 2.
settled view0.png
client view0 view0_client
d=$(differ "$out/view0_client.png" "$out/surface2.bmp")
echo "view 0 against work surface 2: $d differing pixels"
[ "$d" = "0" ] || fail "view 0 differs from work surface 2 in $d pixels"

# 2. Three clicks on the hot-spot stack, each lifting a counter.
presses=$(count "^left-press")
# Each click 8 pixels from the last, beyond the double-click distance, within the hex.
for k in 1 2 3; do
  timeout 5 xdotool mousemove $((mx + hx + 8 * k - 16)) $((my + hy)) click 1
  wait_for "^left-press" $((presses + k))
  quiet
done
settled clicked.png
client clicked clicked_client
d=$(differ "$out/view0_client.png" "$out/clicked_client.png")
echo "three clicks changed $d pixels"
[ "$d" != "0" ] || fail "the clicks changed nothing"
timeout 30 compare "$out/view0_client.png" "$out/clicked_client.png" -compose src -highlight-color white \
  -lowlight-color black "$out/clicked_diff.png" 2>/dev/null
set -- $(timeout 20 convert "$out/clicked_diff.png" -format "%@" info: | tr 'x+' '  ')
bw=$1 bh=$2 bx=$3 by=$4
echo "changed box ${bw}x$bh at $bx,$by"
[ "$bx" -ge $((hx - 2 * hh)) ] && [ "$by" -ge $((hy - 2 * hh)) ] && [ $((bx + bw)) -le $((hx + 2 * hh)) ] &&
  [ $((by + bh)) -le $((hy + 2 * hh)) ] || fail "the clicks changed pixels further than two hex heights away"

# 3. A shot animation leaves the screen as it was.
timeout 5 xdotool key S
wait_for "^shot done"
settled after_shot.png
client after_shot after_shot_client
d=$(differ "$out/clicked_client.png" "$out/after_shot_client.png")
echo "after the shot: $d differing pixels"
[ "$d" = "0" ] || fail "the map after the shot differs in $d pixels"

# 4. Key 3: 3D Zoom-Out, whose client area again equals work surface 2.
timeout 5 xdotool key 3
wait_for "^view 3"
settled view3.png
client view3 view3_client
d=$(differ "$out/view3_client.png" "$out/surface2_view3.bmp")
echo "view 3 against work surface 2: $d differing pixels"
[ "$d" = "0" ] || fail "view 3 differs from work surface 2 in $d pixels"
echo "PASS: screenshots in $out"
