#!/bin/sh
# The editor's placement palette under a window manager: it opens above the
# main window and stays there after a click on the map.
# Usage: editor_palette.sh <scnedit> <data folder> <output folder>
# Run it through tests/wx/run_wx.sh wm; every wait has a limit.
set -u
program=$1
data=$2
out=$3
prefix=palette
. "$(dirname "$0")/../shellgui/gui_lib.sh"
gui_setup
start_game palette_run.log demo.scn
frame=$(wait_window "The Sarna Crossings, July 1942") || fail "no main window"
palette=$(wait_window "Unit Dialog") || fail "no Unit Dialog"
# Above: after the main window in the manager's bottom-to-top list.
above() {
  timeout 5 xprop -root _NET_CLIENT_LIST_STACKING | tr -d ',' | awk -v f="$(printf '0x%x' "$frame")" -v p="$(printf '0x%x' "$palette")" '
    { for (i = 1; i <= NF; ++i) { if ($i == f) fi = i; if ($i == p) pi = i } }
    END { exit !(fi && pi && pi > fi) }'
}
wait_above() {
  i=0
  while [ $i -lt 20 ]; do
    above && return 0
    sleep 0.3
    i=$((i + 1))
  done
  return 1
}
wait_above || fail "the palette opens behind the main window"
click_at 400 400
wait_above || fail "a click on the map puts the palette behind the main window"
shot palette_after_click.png
echo "PASS: the palette stays above the main window; screenshot in $out"
