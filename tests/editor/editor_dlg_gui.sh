#!/bin/sh
# The editor's error boxes and the Header dialog's refusal on a virtual X
# display: a scenario whose map file is missing gives one box and the window
# keeps the editor's name; a folder without the pictures gives one box; the
# Header dialog refuses turns that do not fit in a box of its own and stays
# open; a File/New cancelled at its map file keeps the scenario and its
# changes. The screenshots (editor_dlg_*.png) stay in the output folder.
# Usage: editor_dlg_gui.sh <scnedit> <data folder> <output folder>
# Run it through xvfb-run; every wait has a limit.
set -u
program=$1
data=$2
out=$3
prefix=editor_dlg
. "$(dirname "$0")/../shellgui/gui_lib.sh"
gui_setup prompt=0
work="$out/${prefix}_files"
rm -rf "$work"
mkdir -p "$work/bare"
editor="Varnhold Battles Scenario Editor"

# How many shown windows carry the name.
count_windows() { # name
  timeout 5 xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | wc -l
}
stop_editor() {
  kill "$pid" 2>/dev/null
  i=0
  while kill -0 "$pid" 2>/dev/null && [ $i -lt 20 ]; do sleep 0.3; i=$((i + 1)); done
  kill -9 "$pid" 2>/dev/null
  pid=""
}

# 1. A scenario whose map file is not there: one box, over a window that keeps
# the editor's own name (an empty title would show as "Unnamed Window").
sed 's/^demo\.map\r*$/gone.map/' demo.scn > "$work/nomap.scn"
grep -q "^gone.map" "$work/nomap.scn" || fail "the copy names no missing map"
start_game ${prefix}_run1.log "$work/nomap.scn"
box=$(wait_window "File Read Error") || fail "no File Read Error box"
frame=$(wait_window "$editor") || fail "the main window is not called \"$editor\""
settled ${prefix}_nomap.png
drawn ${prefix}_nomap.png "$box" nomap_box
[ "$(count_windows "File Read Error")" = 1 ] || fail "more than one File Read Error box"
enter "$box"
gone "$box" || fail "the File Read Error box stays after OK"
stop_editor

# 2. A folder with the game but without its pictures: one box names what is
# missing.
ln -s "$data/Tarvel51" "$work/bare/Tarvel51" || fail "no game program to link"
cd "$work/bare" || exit 1
start_game ${prefix}_run2.log "$data/demo.scn"
box=$(wait_window "Direct Draw Message") || fail "no Direct Draw Message box"
settled ${prefix}_bare.png
drawn ${prefix}_bare.png "$box" bare_box
[ "$(count_windows "Direct Draw Message")" = 1 ] || fail "more than one Direct Draw Message box"
enter "$box"
gone "$box" || fail "the Direct Draw Message box stays after OK"
# No second box follows the first.
i=0
while [ $i -lt 6 ]; do
  [ "$(count_windows "Direct Draw Message")" = 0 ] || fail "a second Direct Draw Message box"
  sleep 0.5
  i=$((i + 1))
done
stop_editor
cd "$data" || exit 1

# 3. The Header dialog: turns that do not fit are refused in a box of its
# own; after it the dialog is still open; Escape leaves the title as it was.
title=$(sed -n 2p demo.scn | tr -d '\r')
start_game ${prefix}_run3.log demo.scn
frame=$(wait_window "$title") || fail "no main window \"$title\""
tries=0
header=""
while [ $tries -lt 4 ] && [ -z "$header" ]; do
  # The Scenario menu's title, then its first item, Header... (keys do not
  # reach an open menu without a window manager).
  set -- $(geometry "$frame")
  click_at $(($1 + 75)) $(($2 + 12))
  sleep 0.5
  click_at $(($1 + 100)) $(($2 + 37))
  i=0
  while [ $i -lt 10 ] && [ -z "$header" ]; do
    header=$(find_window "Header Dialog")
    sleep 0.5
    i=$((i + 1))
  done
  [ -z "$header" ] && key Escape
  tries=$((tries + 1))
done
[ -n "$header" ] || fail "Scenario/Header shows no Header Dialog"
settled ${prefix}_header_screen.png
drawn ${prefix}_header_screen.png "$header" header
# Turns is the second field.
key_to "$header" Tab ctrl+a
timeout 5 xdotool type --delay 50 "99999999999"
key_to "$header" Return
i=0
while [ $i -lt 20 ] && [ "$(count_windows "Header Dialog")" != 2 ]; do sleep 0.5; i=$((i + 1)); done
[ "$(count_windows "Header Dialog")" = 2 ] || fail "OK with 99999999999 turns shows no refusal"
settled ${prefix}_header_refused.png
for w in $(timeout 5 xdotool search --onlyvisible --name "^Header Dialog\$"); do
  [ "$w" = "$header" ] || refusal=$w
done
drawn ${prefix}_header_refused.png "$refusal" header_refusal
enter "$refusal"
gone "$refusal" || fail "the refusal stays after OK"
[ "$(count_windows "Header Dialog")" = 1 ] || fail "the Header Dialog closed on a refused OK"
key_to "$header" Escape
gone "$header" || fail "the Header Dialog stays after Escape"
[ -n "$(find_window "$title")" ] || fail "the title changed after a refused OK and Cancel"

# 4. File/New, No to saving, Cancel in the map file dialog: the scenario stays,
# so File/Exit still asks about the changes.
file_item() { # y of the File menu's item -> clicks it
  set -- "$1" $(geometry "$frame")
  click_at $(($2 + 18)) $(($3 + 12))
  sleep 0.5
  click_at $(($2 + 60)) $(($3 + $1))
}
asked=""
tries=0
while [ $tries -lt 4 ] && [ -z "$asked" ]; do
  file_item 37
  i=0
  while [ $i -lt 10 ] && [ -z "$asked" ]; do asked=$(find_window "File Has Changed"); sleep 0.5; i=$((i + 1)); done
  [ -z "$asked" ] && key Escape
  tries=$((tries + 1))
done
[ -n "$asked" ] || fail "File/New does not ask about the changes"
key_to "$asked" alt+n
gone "$asked" || fail "the question stays after No"
chooser=$(wait_window "Open") || fail "File/New shows no map file dialog"
settled ${prefix}_new_map_dialog.png
key_to "$chooser" Escape
gone "$chooser" || fail "the map file dialog stays after Escape"
[ -n "$(find_window "$title")" ] || fail "the caption changed after a cancelled File/New"
asked=""
tries=0
while [ $tries -lt 4 ] && [ -z "$asked" ]; do
  file_item 189
  i=0
  while [ $i -lt 10 ] && [ -z "$asked" ]; do asked=$(find_window "File Has Changed"); sleep 0.5; i=$((i + 1)); done
  kill -0 "$pid" 2>/dev/null || fail "File/Exit after a cancelled File/New ended without asking"
  [ -z "$asked" ] && key Escape
  tries=$((tries + 1))
done
[ -n "$asked" ] || fail "File/Exit after a cancelled File/New does not ask about the changes"
settled ${prefix}_exit_asks.png
echo "PASS"
