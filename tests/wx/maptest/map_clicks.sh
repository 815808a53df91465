#!/bin/sh
# Runs the map test program on demo.scn with blinking off and checks, with real
# X input: the map's client area on screen is the composed picture; a click on
# a hex with a known stack fills the hex information area with its units; a
# click on the first box selects it; the right button held over the strip shows
# the hexside box; a double click runs the press and double-click callbacks once.
# Usage: map_clicks.sh <maptest> <data folder> <folder for screenshots>
set -u
program=$1
data=$2
out=$3
mkdir -p "$out"
rm -f "$out"/*.png "$out"/surface2.bmp
options="--no-blink"
. "$(dirname "$0")/maptest_run.sh"
field() { sed -n "s/^ready.* $1=\([^ ]*\).*/\1/p" "$log" | head -n 1; }

wait_for "^ready"
set -- $(field map | tr ',' ' ')
mx=$1 my=$2 mw=$3 mh=$4
set -- $(field info | tr ',' ' ')
ix=$1 iy=$2
set -- $(field at | tr ',' ' ')
hx=$1 hy=$2
units=$(field units)
box=$(field box)
echo "map client at $mx,$my size ${mw}x$mh; info at $ix,$iy; stack of $units at $hx,$hy; box height $box"
[ "$units" -ge 2 ] || fail "no stack of two or more units in view"

# 1. The map's client area equals work surface 2, pixel for pixel.
settled screen.png
timeout 20 convert "$out/screen.png" -crop "${mw}x${mh}+$mx+$my" +repage "$out/map_client.png"
diff=$(timeout 30 compare -metric AE "$out/map_client.png" "$out/surface2.bmp" null: 2>&1)
echo "map client area against work surface 2: $diff differing pixels"
[ "$diff" = "0" ] || fail "the map on screen differs from work surface 2 in $diff pixels"

# 2. A click on the stack fills the list, one box per unit.
changes=$(count "^change")
timeout 5 xdotool mousemove $((mx + hx)) $((my + hy)) click 1
wait_for "^change .* items=$units " 1
line=$(grep "^change" "$log" | tail -n 1)
echo "after the map click: $line"
echo "$line" | grep -q "items=$units selected=0 boxes=$units" || fail "the list does not hold the stack: $line"
settled after_click.png

# 3. A click on the first box selects it and tells the frame once more.
changes=$(count "^change")
timeout 5 xdotool mousemove $((ix + 40)) $((iy + 30)) click 1
wait_for "^change .* selected=1 " 1
[ "$(count "^change")" -eq $((changes + 1)) ] || fail "the box click ran the change callback $(( $(count "^change") - changes )) times"

# 4. The right button held over the strip shows the hexside box, released takes it away.
timeout 5 xdotool mousemove $((ix + 40)) $((iy + 30)) mousedown 3
wait_for "^detail on"
settled detail.png
timeout 5 xdotool mouseup 3
wait_for "^detail off"
settled detail_off.png
strip="200x$((box * 2))+$ix+$iy"
d1=$(timeout 30 compare -metric AE "$out/detail.png[$strip]" "$out/detail_off.png[$strip]" null: 2>&1)
echo "unit boxes in detail mode differ from the picture boxes in $d1 pixels"
[ "$d1" != "0" ] || fail "the detail mode shows the same picture"

# 5. A double click on the map: the press and the double-click callbacks once each.
presses=$(count "^left-press")
doubles=$(count "^double-click")
timeout 5 xdotool mousemove $((mx + hx)) $((my + hy)) click --repeat 2 --delay 80 1
wait_for "^double-click" $((doubles + 1))
quiet
p=$(( $(count "^left-press") - presses ))
d=$(( $(count "^double-click") - doubles ))
echo "double click: $p left press(es), $d double click(s)"
[ "$p" -eq 1 ] && [ "$d" -eq 1 ] || fail "a double click ran $p press and $d double-click callbacks"
echo "PASS: screenshots in $out"
