#!/bin/sh
# The View menu on a virtual X display, on the demo battle: the Organization,
# Find Unit and Jump dialogs (screenshots); a click in the Jump dialog scrolls
# the map to that point, and the map shows what the headless backend composes
# (frame_expect); after 3 and 2 the View menu's check mark stands on the view
# chosen; after the Organization dialog the main window takes keys; S shades
# the map and S again lights it; N walks the stacks to its end message.
# Screenshots stay in the output folder.
# Usage: gui_view.sh <Tarvel51> <frame_expect> <data folder> <output folder>
# Run it through xvfb-run; every wait has a limit.
set -u
program=$1
expect=$2
data=$3
out=$4
prefix=view
. "$(dirname "$0")/gui_lib.sh"
# No introduction; a hot spot that does not blink keeps the screenshots still.
gui_setup intro=0 blink=0
title=$(sed -n 2p demo.scn | tr -d '\r')
# The map's part of a screenshot.
map_part() { # screenshot out
  crop "$out/$1" "$map_left" "$map_top" 600 500 "$out/$2"
}
brightness() { # picture -> mean grey level, 0 to 1000
  timeout 10 convert "$1" -colorspace gray -format "%[fx:int(mean*1000)]" info:
}
# The View menu's title on the menu bar, right of seven others.
open_view_menu() {
  open_menu 416
  quiet
}
# A line of the View menu, y pixels below the frame's top (its popup starts 25 below).
choose_view_item() { # y
  open_menu 416
  choose_in_menu $(($1 - 25))
}
# A second click on the title closes it.
# GTK takes a click too soon after the one that opened the menu for a double
# click and keeps the menu open: click again, a few times at most.
close_menu() {
  set -- $(geometry "$frame")
  for try in 1 2 3; do
    click_at $(($1 + 416)) $(($2 + 12))
    gone "$menu" && return 0
  done
  fail "the View menu stays open"
}

start_game view_run.log demo.scn
answer_sides
box=$(wait_window "Axis Command Report") || fail "no phase box within 30 s"
frame=$(wait_window "$title") || fail "no main window \"$title\""
close_phase_box "$box"
quiet

# 3. After 3 the check mark stands on the menu's last line, 3D Zoom-Out View;
# after 2 it moves two lines up, to 2D Normal View.
key 3
shot view_before_menu.png
open_view_menu
shot view_menu_3d.png
close_menu
key 2
open_view_menu
shot view_menu_2d.png
close_menu
# The open menu: where the screen differs from the one before it opened.
menu=$(timeout 30 convert "$out/view_before_menu.png" "$out/view_menu_3d.png" -compose difference -composite \
       -threshold 0 -trim -format "%w %h %X %Y" info: 2>/dev/null | tr -d '+')
set -- $menu
[ $# -eq 4 ] || fail "no View menu on the screen"
mw=$1 mh=$2 mx=$3 my=$4
crop "$out/view_menu_3d.png" "$mx" "$my" "$mw" "$mh" "$out/view_menu_3d_crop.png"
crop "$out/view_menu_2d.png" "$mx" "$my" "$mw" "$mh" "$out/view_menu_2d_crop.png"
# The two menus differ only in their check marks: two bands of rows.
bands=$(timeout 30 convert "$out/view_menu_3d_crop.png" "$out/view_menu_2d_crop.png" -compose difference -composite \
        -threshold 0 -colorspace gray -scale "1x$mh!" -threshold 0 txt:- 2>/dev/null |
        awk -F'[,:]' 'NR > 1 { on = ($0 ~ /white|#FFFFFF|gray\(255\)/); if (on && !was) { start = $2 } if (!on && was) { print start, $2 - 1 } was = on }
                      END { if (was) print start, "end" }')
echo "check mark rows of the View menu ($mw x $mh at $mx,$my): $(echo $bands | tr '\n' ' ')"
[ "$(echo "$bands" | wc -l)" -eq 2 ] || fail "the check marks of 3 and 2 do not stand on two lines"
set -- $(echo "$bands" | tail -n 1)
low_top=$1
low_bottom=$2
[ "$low_bottom" = "end" ] && low_bottom=$mh
[ $((mh - low_bottom)) -lt 24 ] || fail "after 3 the check mark is not on the menu's last line (rows $low_top-$low_bottom of $mh)"
set -- $(echo "$bands" | head -n 1)
line=$((low_bottom - low_top))
gap=$((low_top - $2))
[ "$gap" -gt "$line" ] && [ "$gap" -lt $((line * 4 + 20)) ] || fail "after 2 the check mark is not two lines above the last"
# The mark of 3 is drawn in the 3D menu's band, not in the 2D one's.
crop "$out/view_menu_3d_crop.png" 0 "$low_top" "$mw" "$line" "$out/view_mark_3d.png"
crop "$out/view_menu_2d_crop.png" 0 "$low_top" "$mw" "$line" "$out/view_mark_2d.png"
dark3=$(timeout 10 convert "$out/view_mark_3d.png" -colorspace gray -threshold 50% -negate -format "%[fx:mean*w*h]" info:)
dark2=$(timeout 10 convert "$out/view_mark_2d.png" -colorspace gray -threshold 50% -negate -format "%[fx:mean*w*h]" info:)
echo "dark pixels of the last line: $dark3 after 3, $dark2 after 2"
awk -v a="$dark3" -v b="$dark2" 'BEGIN { exit !(a > b) }' || fail "after 3 the last line carries no check mark"
echo "the View menu's check mark stands on 3D Zoom-Out View after 3"

# 1. View/Find Unit...: the fifteenth line of the View menu, 25 pixels a line.
choose_view_item 389
find=$(wait_window "Find Unit Dialog") || fail "no Find Unit Dialog from the View menu"
placed "$find" || fail "the Find Unit Dialog does not come to rest"
settled view_find_screen.png
drawn view_find_screen.png "$find" find
press_in "$find" 110 143 221 157
gone "$find" || fail "the Find Unit Dialog stays after Cancel"

# 4. Where the map window starts: the headless map's top-left corner at scroll
# position (0, 0), searched beside the hex information area.
to_corner
shot view_corner.png
set -- $(map_origin "$out/view_corner.png" 16 13 120 20 200 200) || fail "no map beside the hex information area"
map_left=$1
map_top=$2
set -- $(geometry "$frame")
map_w=$(($1 + $3 - map_left))
map_h=$(($2 + $4 - 20 - map_top))
echo "map window at $map_left,$map_top size ${map_w}x$map_h"

# 5. View/Jump Dialog...: the whole map; a click in it jumps there.
choose_view_item 414
jump=$(wait_window "Jump Dialog") || fail "no Jump Dialog from the View menu"
placed "$jump" || fail "the Jump Dialog does not come to rest"
settled view_jump_screen.png
drawn view_jump_screen.png "$jump" jump
set -- $(geometry "$jump")
jx=$1 jy=$2 jw=$3 jh=$4
cx=$((jw * 3 / 5))
cy=$((jh * 2 / 5))
click_at $((jx + cx)) $((jy + cy))
gone "$jump" || fail "the Jump Dialog stays after a click"
settled view_after_jump.png
hex=$("$expect" jump "$map_w" "$map_h" "$cx" "$cy" "$jw" "$jh" "$out/view_jump_expected.bmp") || fail "frame_expect jump"
echo "the click at $cx,$cy of $jw x $jh jumps to hex $hex"
# The headless screen is 1024 x 768: its map shows no more than that.
rows=$map_h
[ "$rows" -gt 700 ] && rows=700
columns=$map_w
[ "$columns" -gt 1000 ] && columns=1000
crop "$out/view_after_jump.png" "$map_left" "$map_top" "$columns" "$rows" "$out/view_map_shown.png"
crop "$out/view_jump_expected.bmp" 0 0 "$columns" "$rows" "$out/view_map_expected.png"
d=$(differ "$out/view_map_shown.png" "$out/view_map_expected.png")
[ "$d" = "0" ] || fail "after the jump the map differs from work surface 2 in $d pixels"
echo "after the jump the map shows its work surface scrolled to the point"
# 2. P: the organisation tree with its flags.
key p
org=$(wait_window "Organization Dialog") || fail "no Organization Dialog after P"
placed "$org" || fail "the Organization Dialog does not come to rest"
settled view_org_screen.png
drawn view_org_screen.png "$org" org
press_in "$org" 96 95 193 109
gone "$org" || fail "the Organization Dialog stays after Cancel"

# 6. After the Organization dialog the main window takes keys again: 4
# shows the 3D view, 2 the 2D one as before.
settled view_after_org.png
key_to "$frame" 4
changed view_after_org.png view_after_org_4.png
d=$(differ "$out/view_after_org.png" "$out/view_after_org_4.png")
[ "$d" -gt 0 ] || fail "after the Organization dialog 4 changes nothing on the screen"
key 2
shot view_before_shade.png
echo "after the Organization dialog the main window takes keys"

# 7. S shades the map outside the hexes seen from the hot spot; S again
# brings the map back as it was.
key_to "$frame" s
changed view_before_shade.png view_shaded.png
key_to "$frame" s
changed view_shaded.png view_unshaded.png
map_part view_before_shade.png view_map_lit.png
map_part view_shaded.png view_map_shaded.png
map_part view_unshaded.png view_map_unshaded.png
lit=$(brightness "$out/view_map_lit.png")
shaded=$(brightness "$out/view_map_shaded.png")
echo "the map's mean grey level: $lit lit, $shaded shaded"
[ $((shaded * 10)) -lt $((lit * 9)) ] || fail "S does not shade the map"
d=$(differ "$out/view_map_lit.png" "$out/view_map_unshaded.png")
[ "$d" = "0" ] || fail "after S twice the map differs from the lit one in $d pixels"

# 8. N walks the stacks of the side to move and ends with a message.
timeout 5 xdotool windowfocus --sync "$frame" 2>/dev/null
i=0
done_box=""
while [ $i -lt 100 ] && [ -z "$done_box" ]; do
  timeout 5 xdotool key n
  quiet
  done_box=$(find_window "Next Stack Dialog")
  i=$((i + 1))
done
[ -n "$done_box" ] || fail "N walks on without end"
placed "$done_box" || fail "the Next Stack Dialog does not come to rest"
settled view_next_stack_end.png
echo "N ends after $i stacks with the Next Stack Dialog"
enter "$done_box"
gone "$done_box" || fail "the Next Stack Dialog stays after Return"

echo "PASS: the View menu's dialogs and views; screenshots in $out"
