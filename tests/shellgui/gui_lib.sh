# Helpers of the game's screenshot tests, sourced by them. The caller sets
# program (the game), expect (frame_expect, where used), data (the data folder), out (the
# output folder) and prefix (of its work files in out), then calls gui_setup.
# Every wait has a limit.

# A fresh output folder and profile, the data folder as the current directory.
gui_setup() { # profile lines of [Options]...
  mkdir -p "$out"
  rm -f "$out/${prefix}"_*.png "$out/${prefix}"_*.bmp "$out/${prefix}"_*.log
  # The sanitizers' leak report at exit is about the toolkit, not these tests.
  export ASAN_OPTIONS="detect_leaks=0"
  export SDL_AUDIODRIVER=dummy
  export XDG_CONFIG_HOME="$out/${prefix}_config"
  rm -rf "$XDG_CONFIG_HOME"
  profile="$XDG_CONFIG_HOME/Tessaly Softlab/Tarvel51.ini"
  mkdir -p "$(dirname "$profile")"
  printf '[Options]\n' > "$profile"
  for line in "$@"; do printf '%s\n' "$line" >> "$profile"; done
  cd "$data" || exit 1
  pid=""
  trap gui_cleanup EXIT
}
gui_cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  sleep 1
  [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null
  # A key left down would repeat into the next test's windows.
  timeout 5 xdotool keyup Return Escape ctrl alt 2>/dev/null
}
fail() {
  echo "FAIL: $*"
  cat "$out/${prefix}"_run*.log 2>/dev/null | grep -v "Debug: ClientToScreen" | tail -20
  exit 1
}
start_game() { # log name, the game's arguments...
  log=$1
  shift
  "$program" "$@" > "$out/$log" 2>&1 &
  pid=$!
}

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
# A dialog cut out of a screenshot must show more than two colours: its controls drew.
drawn() { # screenshot window-id name
  set -- "$1" "$2" "$3" $(geometry "$2")
  crop "$out/$1" "$4" "$5" "$6" "$7" "$out/${prefix}_$3.png"
  colours=$(timeout 10 convert "$out/${prefix}_$3.png" -format "%k" info:)
  [ "$colours" -gt 2 ] || fail "the $3 dialog shows $colours colours"
  echo "the $3 dialog ($6x$7) shows $colours colours"
}

click_at() { # x y
  timeout 5 xdotool mousemove "$1" "$2"
  sleep 0.4
  timeout 5 xdotool click 1
}
# Clicks the point (dx, dy) of a dialog cx x cy dialog units large, scaled to
# the dialog's size on the screen.
press_in() { # window dx dy cx cy
  set -- $(geometry "$1") "$2" "$3" "$4" "$5"
  click_at $(($1 + $3 * $5 / $7)) $(($2 + $4 * $6 / $8))
}
# Keys to the window with the keyboard focus: the same device presses and
# releases them, so none stays down when the window closes on the press.
key_to() { # window keys...
  w=$1
  shift
  timeout 5 xdotool windowfocus --sync "$w" 2>/dev/null || timeout 5 xdotool windowfocus "$w"
  sleep 0.3
  timeout 5 xdotool key --delay 100 "$@"
}
enter() { key_to "$1" Return; } # window id: its default button
key() { # keys to the main window
  key_to "$frame" "$@"
  sleep 1
}
to_corner() { # scrolls the map to its top-left corner
  timeout 5 xdotool windowfocus --sync "$frame" 2>/dev/null
  timeout 10 xdotool key --window "$frame" --repeat 60 --delay 5 Left
  timeout 10 xdotool key --window "$frame" --repeat 60 --delay 5 Up
  sleep 1
}

# Where the map window's client area starts: the top-left corner of the
# headless map at scroll position (0, 0) with the hot spot on (c, r), searched
# in a part of the screenshot.
map_origin() { # screenshot c r region-x region-y region-w region-h -> "x y"
  "$expect" map 800 600 0 0 "$2" "$3" "$out/${prefix}_map_corner.bmp" > /dev/null || return 1
  crop "$out/${prefix}_map_corner.bmp" 0 0 48 36 "$out/${prefix}_corner_patch.png"
  crop "$1" "$4" "$5" "$6" "$7" "$out/${prefix}_region.png"
  r=$(timeout 120 compare -metric AE -subimage-search "$out/${prefix}_region.png" "$out/${prefix}_corner_patch.png" null: 2>&1 |
      head -n 1)
  case "$r" in
    "0 @ "*) echo "$r" | sed 's/.*@ //; s/,/ /' | awk -v a="$4" -v b="$5" '{print $1 + a, $2 + b}';;
    *) return 1;;
  esac
}
# Status-bar pane 2 of the main window's screenshot shows hex (c, r).
pane2_is() { # screenshot c r
  set -- "$1" "$2" "$3" $(geometry "$frame")
  "$expect" pane2 "$6" "$2" "$3" "$out/${prefix}_pane2_expected.bmp" || fail "frame_expect pane2"
  crop "$out/$1" $(($4 + $6 - 50)) $(($5 + $7 - 20)) 50 20 "$out/${prefix}_pane2_shown.png"
  [ "$(differ "$out/${prefix}_pane2_shown.png" "$out/${prefix}_pane2_expected.bmp")" = "0" ]
}

# The A/I Selection dialog of a new battle: both sides by hand. OK: 22, 128,
# 50 x 14 of 250 x 150 dialog units.
answer_sides() {
  sides=$(wait_window "A/I Selection Dialog") || fail "no A/I Selection dialog"
  # Let it settle where it opens before reading its place.
  sleep 1
  press_in "$sides" 47 135 250 150
  gone "$sides" || fail "the A/I Selection dialog stays after OK"
}
# The phase box's OK: 244, 110, 50 x 14 of 300 x 132 dialog units.
close_phase_box() { # box window id
  press_in "$1" 269 117 300 132
  gone "$1" || fail "the phase box stays after OK"
}
