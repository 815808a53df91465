#!/bin/sh
# The tool bar of the editor and of the game shows its button pictures from
# the start, under a window manager: the bar's strip of the first settled
# screen holds coloured pixels, where a bar drawn without its pictures is
# grey only.
# Usage: gui_toolbar.sh <scnedit> <Tarvel51> <data folder> <output folder>
# Run it through tests/wx/run_wx.sh wm; every wait has a limit.
set -u
editor=$1
game=$2
data=$3
out=$4
prefix=toolbar
. "$(dirname "$0")/gui_lib.sh"
gui_setup intro=0 blink=0
title=$(sed -n 2p demo.scn | tr -d '\r')

# The number of clearly coloured pixels (of a high chroma) in the band from the top of
# the window's client area down to where the tool bar ends.
coloured() { # screenshot window-id
  set -- "$1" $(geometry "$2")
  timeout 20 convert "$out/$1" -crop "900x56+$2+$3" +repage -colorspace HCL -channel G -separate \
      -threshold 20% -format "%[fx:round(mean * w * h)]" info:
}

check() { # name program window-title [the first box to wait for]
  program=$2
  start_game "toolbar_run_$1.log" demo.scn
  # The game asks for its players over the frame first.
  [ $# -gt 3 ] && { wait_window "$4" > /dev/null || fail "no \"$4\" at the $1's start"; }
  w=$(wait_window "$3") || fail "no $1 main window"
  placed "$w" || fail "the $1 main window does not come to rest"
  settled "toolbar_$1.png"
  n=$(coloured "toolbar_$1.png" "$w")
  echo "the $1 tool bar shows $n coloured pixels"
  [ "$n" -gt 1000 ] || fail "the $1 tool bar shows no pictures at the start (grey buttons)"
  kill "$pid"
  wait_until 5 ended "$pid" || kill -9 "$pid"
  pid=""
}

check editor "$editor" "$title"
check game "$game" "Tarvel '51" "A/I Selection Dialog"
echo "PASS: both tool bars show their pictures at the start; screenshots in $out"
