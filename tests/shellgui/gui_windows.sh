#!/bin/sh
# The game's start on a display whose sound cannot be opened: the main window
# is maximised from its first showing, and the missing device's message box
# comes over a drawn window.
# Usage: gui_windows.sh <Tarvel51> <data folder> <output folder>
# Run it through xvfb-run (with or without a window manager); every wait has a limit.
set -u
program=$1
data=$2
out=$3
prefix=windows
. "$(dirname "$0")/gui_lib.sh"
gui_setup intro=0 blink=0
export SDL_AUDIODRIVER=no-such-driver
set -- $(timeout 5 xwininfo -root | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w, h}')
screen_w=$1
screen_h=$2
title=$(sed -n 2p demo.scn | tr -d '\r')
start_game windows_run.log demo.scn

# 1. The first time the main window shows, it already spans the screen.
first=""
i=0
while [ $i -lt 400 ] && [ -z "$first" ]; do
  kill -0 "$pid" 2>/dev/null || fail "the program ended at its start"
  main=$(find_window "Tarvel '51")
  [ -z "$main" ] && main=$(find_window "$title")
  [ -n "$main" ] && timeout 5 xwininfo -id "$main" 2>/dev/null | grep -q IsViewable && first=$(geometry "$main")
  [ -z "$first" ] && sleep 0.05
  i=$((i + 1))
done
[ -n "$first" ] || fail "no main window"
set -- $first
echo "the main window first shows at $1,$2 size $3x$4 on a ${screen_w}x${screen_h} screen"
[ "$3" -eq "$screen_w" ] || fail "the main window first shows $3 wide, not maximised"
[ "$4" -ge $((screen_h * 9 / 10)) ] || fail "the main window first shows $4 high, not maximised"
# No clip has played, so the video libraries are not mapped yet (with their codecs, tens of megabytes).
! grep -q "libavcodec\|libavformat" "/proc/$pid/maps" || fail "the video libraries were loaded before any clip"
echo "no video library loaded"

# 2. The message box stands over the drawn map: the window behind it shows
# more than its background.
# The box has the program's caption: it is the shown window that is not the frame.
box=""
i=0
while [ $i -lt 60 ] && [ -z "$box" ]; do
  for w in $(timeout 5 xdotool search --onlyvisible --name "^(Tarvel '51|$title)\$" 2>/dev/null); do
    [ "$w" != "$main" ] && box=$w
  done
  [ -z "$box" ] && sleep 0.5
  i=$((i + 1))
done
[ -n "$box" ] || fail "no message box about the sound device"
# Settled: two screenshots in a row alike.
shot windows_sound_box.png
i=0
while [ $i -lt 20 ]; do
  cp "$out/windows_sound_box.png" "$out/${prefix}_previous.png"
  shot windows_sound_box.png
  [ "$(differ "$out/windows_sound_box.png" "$out/${prefix}_previous.png")" = "0" ] && break
  i=$((i + 1))
done
# Behind it the frame is laid out and drawn at its maximised size: the hex
# information area at the left, the status bar up to the right edge.
set -- $(geometry "$main")
crop "$out/windows_sound_box.png" $1 $(($2 + 60)) 150 100 "$out/${prefix}_info.png"
colours=$(timeout 10 convert "$out/${prefix}_info.png" -format "%k" info:)
[ "$colours" -gt 2 ] || fail "the hex information area behind the message box is not drawn ($colours colours)"
crop "$out/windows_sound_box.png" $(($1 + $3 - 60)) $(($2 + $4 - 12)) 40 8 "$out/${prefix}_status_end.png"
dark=$(timeout 10 convert "$out/${prefix}_status_end.png" -format "%[fx:mean < 0.2 ? 1 : 0]" info:)
[ "$dark" = "0" ] || fail "the status bar behind the message box does not reach the right edge"
echo "the frame behind the message box is drawn at its full size"
drawn windows_sound_box.png "$box" box
enter "$box"
gone "$box" || fail "the message box stays after Return"
echo "PASS: maximised from the start, the sound box over a drawn window; screenshots in $out"
