#!/bin/sh
# Shows the Multi-Player and Comm dialogs on a virtual X display, waits for
# both windows by caption, keeps a screenshot of the screen and counts the
# lines of text in their lists: three Allied players and one Axis player, and
# the two chat lines.
# Usage: gui_players.sh <players_view> <data folder> <folder for the screenshot>
# Run it through xvfb-run; every wait has a limit.
set -u
program=$1
data=$2
out=$3
prefix=players
expect=""
. "$(dirname "$0")/gui_lib.sh"
gui_setup
rm -f "$out/gui_players.png"
start_game players_run.log

multi=$(wait_window "Multi-Player Dialog") || fail "no window 'Multi-Player Dialog'"
comm=$(wait_window "Comm Dialog") || fail "no window 'Comm Dialog'"
placed "$multi" || fail "the Multi-Player Dialog does not come to rest"
placed "$comm" || fail "the Comm Dialog does not come to rest"
settled gui_players.png
echo "screenshot: $out/gui_players.png"

# The two player lists (7, 15 and 149, 15, 130 x 52 of 286 x 198 dialog units)
# and the chat history (7, 23, 159 x 54 of 173 x 98).
lines() { # what window dx dy dw dh cx cy expected
  n=$(text_lines gui_players.png $(dialog_part "$2" "$3" "$4" "$5" "$6" "$7" "$8"))
  echo "$1: $n lines"
  [ "$n" -eq "$9" ] || fail "$1 shows $n lines of text, not $9"
}
lines "the Allied players" "$multi" 7 15 130 52 286 198 3
lines "the Axis players" "$multi" 149 15 130 52 286 198 1
lines "the chat history" "$comm" 7 23 159 54 173 98 2
echo "PASS: the players and the chat lines shown"
