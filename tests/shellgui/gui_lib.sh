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
  if [ -n "$pid" ]; then
    kill "$pid" 2>/dev/null
    wait_until 5 ended "$pid" || kill -9 "$pid" 2>/dev/null
  fi
  # A key left down would repeat into the next test's windows.
  timeout 5 xdotool keyup Return Escape ctrl alt 2>/dev/null
}
fail() {
  echo "FAIL: $*"
  # What the screen showed, for whoever reads the failure.
  timeout 20 import -window root "$out/${prefix}_failed.png" 2>/dev/null
  cat "$out/${prefix}"_run*.log 2>/dev/null | grep -v "Debug: ClientToScreen" | tail -20
  exit 1
}
start_game() { # log name, the game's arguments...
  log=$1
  shift
  "$program" "$@" > "$out/$log" 2>&1 &
  pid=$!
}

# Every limit below is stretched by GUI_WAIT_SCALE (3 unless set): a loaded or
# slow machine takes longer to draw, and a longer limit only delays a failure.
wait_scale=${GUI_WAIT_SCALE:-3}
later() { echo $(($(date +%s) + $1 * wait_scale)); } # seconds -> the time limit

# Runs the command every tenth of a second until it succeeds, for at most the
# given number of seconds.
wait_until() { # seconds command...
  until_time=$(later "$1")
  shift
  until "$@"; do
    [ "$(date +%s)" -le "$until_time" ] || return 1
    sleep 0.1
  done
}
# The process has ended (a zombie not yet waited for counts as ended).
ended() { # pid
  ! kill -0 "$1" 2>/dev/null || grep -q '^[0-9]* ([^)]*) Z' "/proc/$1/stat" 2>/dev/null
}
is_viewable() { timeout 5 xwininfo -id "$1" 2>/dev/null | grep -q "IsViewable"; }
viewable() { wait_until 10 is_viewable "$1"; } # window id

find_window() { # name -> window id, or nothing
  timeout 5 xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1
}
wait_window() { # name [seconds, 30] -> window id, viewable
  until_window=$(later "${2:-30}")
  while [ "$(date +%s)" -le "$until_window" ]; do
    ended "$pid" && fail "the program ended while waiting for \"$1\""
    w=$(find_window "$1")
    if [ -n "$w" ] && viewable "$w"; then
      echo "$w"
      return 0
    fi
    sleep 0.2
  done
  return 1
}
gone() { # window id: waits until it is no longer shown
  wait_until 6 not_viewable "$1"
}
not_viewable() { ! is_viewable "$1"; }
geometry() { # window id -> "x y w h"
  timeout 5 xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
    /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}'
}
shot() { timeout 20 import -window root "$out/$1" || fail "screenshot $1"; }
differ() { # a b -> number of differing pixels
  timeout 30 compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1
}
# The screen at rest: screenshots until two in a row are equal, for at most
# 15 s; the last one is kept under the given name.
settled() { # file
  settling="${prefix}_settling.${1##*.}"
  shot "$settling"
  until_still=$(later 15)
  while :; do
    shot "$1"
    [ "$(differ "$out/$settling" "$out/$1")" = "0" ] && return 0
    [ "$(date +%s)" -le "$until_still" ] || fail "the screen does not come to rest for $1"
    mv "$out/$1" "$out/$settling"
  done
}
# Uncompressed screenshots are the quickest to take and compare.
quiet() { settled "${prefix}_quiet.bmp"; }
# As settled, once the screen differs from the given screenshot (10 s at most).
changed() { # earlier-screenshot file
  until_changed=$(later 10)
  while :; do
    shot "$2"
    [ "$(differ "$out/$1" "$out/$2")" != "0" ] && break
    [ "$(date +%s)" -le "$until_changed" ] || fail "the screen stays as $1"
  done
  settled "$2"
}
# A window at rest where it opened: two readings of its place in a row agree.
placed() { # window id
  where=$(geometry "$1")
  until_placed=$(later 10)
  while :; do
    sleep 0.1
    now=$(geometry "$1")
    [ "$now" = "$where" ] && return 0
    [ "$(date +%s)" -le "$until_placed" ] || return 1
    where=$now
  done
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

# A part of a dialog cx x cy dialog units large, (dx, dy) dw x dh of them,
# scaled to the dialog's size on the screen and kept inside its frame by a pixel.
dialog_part() { # window dx dy dw dh cx cy -> "x y w h"
  set -- $(geometry "$1") "$2" "$3" "$4" "$5" "$6" "$7"
  echo $(($1 + $5 * $3 / $9 + 2)) $(($2 + $6 * $4 / ${10} + 2)) $(($7 * $3 / $9 - 4)) $(($8 * $4 / ${10} - 4))
}
# The lines of text in a part of a screenshot: bands of rows holding dark pixels.
text_lines() { # screenshot x y w h
  timeout 20 convert "$out/$1" -crop "${4}x${5}+$2+$3" +repage -colorspace gray -threshold 50% -negate \
      -scale "1x$5!" -threshold 0 txt:- 2>/dev/null |
    awk 'NR > 1 { on = ($0 ~ /white|#FFFFFF|gray\(255\)/); if (on && !was) n++; was = on } END { print n + 0 }'
}

# The pointer moved to x, y (mousemove --sync would wait for ever when it is there already).
pointer_at() { # x y
  [ "$(timeout 5 xdotool getmouselocation 2>/dev/null | cut -d' ' -f1-2)" = "x:$1 y:$2" ]
}
point_to() { # x y
  timeout 5 xdotool mousemove "$1" "$2"
  wait_until 5 pointer_at "$1" "$2" || fail "the pointer does not move to $1,$2"
}
click_at() { # x y
  point_to "$1" "$2"
  timeout 5 xdotool click 1
}
# Opens the menu whose title lies x pixels along the main window's menu bar and
# waits for its popup ($menu). F10 opens the bar's first menu, but the open
# menu takes no further key (not even Escape), with or without a window
# manager, and the titles carry no mnemonics, so it is clicked.
open_menu() { # x
  set -- "$1" $(geometry "$frame")
  click_at $(($2 + $1)) $(($3 + 12))
  wait_until 10 menu_shown || fail "no menu opens at $1 along the menu bar"
}
menu_shown() { # the popup's id to $menu: a shown window of the programs' class that no window manager would frame
  menu=""
  for w in $(timeout 5 xdotool search --onlyvisible --class "^Tarvel51\$" 2>/dev/null); do
    timeout 5 xwininfo -id "$w" 2>/dev/null | grep -q "Override Redirect State: yes" && menu=$w
  done
  [ -n "$menu" ]
}
# Chooses the line y pixels below the top of an open menu's popup.
choose_in_menu() { # y
  set -- "$1" $(geometry "$menu")
  click_at $(($2 + 40)) $(($3 + $1))
  gone "$menu" || fail "the menu stays open"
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
  timeout 5 xdotool key --delay 100 "$@"
}
enter() { key_to "$1" Return; } # window id: its default button
key() { # keys to the main window, then the screen at rest
  key_to "$frame" "$@"
  quiet
}
to_corner() { # scrolls the map to its top-left corner
  timeout 5 xdotool windowfocus --sync "$frame" 2>/dev/null
  timeout 10 xdotool key --window "$frame" --repeat 60 --delay 5 Left
  timeout 10 xdotool key --window "$frame" --repeat 60 --delay 5 Up
  quiet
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
  # The pane is as wide as its text's 50 pixels and its border.
  pane_w=$(timeout 10 identify -format %w "$out/${prefix}_pane2_expected.bmp")
  crop "$out/$1" $(($4 + $6 - pane_w)) $(($5 + $7 - 20)) "$pane_w" 20 "$out/${prefix}_pane2_shown.png"
  [ "$(differ "$out/${prefix}_pane2_shown.png" "$out/${prefix}_pane2_expected.bmp")" = "0" ]
}

# The A/I Selection dialog of a new battle: both sides by hand. OK: 22, 128,
# 50 x 14 of 250 x 150 dialog units.
answer_sides() {
  sides=$(wait_window "A/I Selection Dialog") || fail "no A/I Selection dialog"
  placed "$sides" || fail "the A/I Selection dialog does not come to rest"
  press_in "$sides" 47 135 250 150
  gone "$sides" || fail "the A/I Selection dialog stays after OK"
}
# The phase box's OK: 244, 110, 50 x 14 of 300 x 132 dialog units.
close_phase_box() { # box window id
  placed "$1" || fail "the phase box does not come to rest"
  press_in "$1" 269 117 300 132
  gone "$1" || fail "the phase box stays after OK"
}
