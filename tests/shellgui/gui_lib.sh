# Helpers of the game's screenshot tests, sourced by them. The caller sets
# pid (the game's process), out (the output folder), expect (frame_expect),
# prefix (of the work files in out) and fail (reports and exits).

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
find_window() { timeout 5 xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1; }
key_to() { # window keys...
  k=$1
  shift
  timeout 5 xdotool windowfocus --sync "$k" 2>/dev/null || timeout 5 xdotool windowfocus "$k"
  sleep 0.3
  timeout 5 xdotool key "$@"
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
differ() { # a b -> number of differing pixels
  timeout 30 compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1
}
crop() { # file x y w h out
  timeout 20 convert "$1" -crop "${4}x${5}+$2+$3" +repage "$6"
}
# Where the map window's client area starts: the top-left corner of the
# headless map at scroll position (0, 0) with the hot spot on (c, r), searched
# in a part of the screenshot.
map_origin() { # screenshot c r region-x region-y region-w region-h -> "x y"
  "$expect" map 800 600 0 0 "$2" "$3" "$out/${prefix}_map_corner.bmp" || return 1
  crop "$out/${prefix}_map_corner.bmp" 0 0 48 36 "$out/${prefix}_corner_patch.png"
  crop "$1" "$4" "$5" "$6" "$7" "$out/${prefix}_region.png"
  r=$(timeout 120 compare -metric AE -subimage-search "$out/${prefix}_region.png" "$out/${prefix}_corner_patch.png" null: 2>&1 |
      head -n 1)
  case "$r" in
    "0 @ "*) echo "$r" | sed 's/.*@ //; s/,/ /' | awk -v a="$4" -v b="$5" '{print $1 + a, $2 + b}';;
    *) return 1;;
  esac
}
# The A/I Selection dialog of a new battle: both sides by hand. OK: 22, 128,
# 50 x 14 of 250 x 150 dialog units.
answer_sides() {
  sides=$(wait_window "A/I Selection Dialog") || fail "no A/I Selection dialog"
  # Let it settle where it opens before reading its place.
  sleep 1
  set -- $(geometry "$sides")
  timeout 5 xdotool mousemove $(($1 + $3 * 47 / 250)) $(($2 + $4 * 135 / 150))
  sleep 0.5
  timeout 5 xdotool click 1
  gone "$sides" || fail "the A/I Selection dialog stays after OK"
}
