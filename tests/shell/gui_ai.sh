#!/bin/sh
# The demo on a virtual X display with the Axis handed to the computer from
# the A/I menu: the A/I Action dialog shows its first action, Step carries it
# out, F8 runs on to the end of the phase. Screenshots stay in the given folder.
# Usage: gui_ai.sh <Tarvel51> <data folder> <folder for the screenshots>
# Run it through run_in_xvfb.sh (a 1280x1024 screen); every wait has a limit.
set -u
program=$1
data=$2
out=$3
mkdir -p "$out"
rm -f "$out"/gui_ai_*.png
export ASAN_OPTIONS="detect_leaks=0"
export SDL_AUDIODRIVER=dummy
cd "$data" || exit 1
"$program" demo.scn > "$out/gui_ai.log" 2>&1 &
pid=$!
cleanup() {
  kill "$pid" 2>/dev/null
  sleep 1
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; grep -v ClientToScreen "$out/gui_ai.log" | tail -20; exit 1; }
# Waits up to 30 s for a visible window with the title.
wait_window() {
  i=0
  while [ $i -lt 60 ]; do
    kill -0 "$pid" 2>/dev/null || fail "the program ended"
    w=$(timeout 5 xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
    [ -n "$w" ] && return 0
    sleep 0.5
    i=$((i + 1))
  done
  return 1
}
# Both sides start manual; the Axis is handed over from the A/I menu.
wait_window "^A/I Selection Dialog\$" || fail "no A/I Selection dialog"
sleep 1
xdotool key Return
# Then the new battle's command report.
wait_window "Command Report\$" || fail "no command report of the new battle"
sleep 2
xdotool key Return
sleep 2
# A/I, then Axis (Automatic): the menu bar's tenth title and its fifth item.
xdotool mousemove 457 12 click 1
sleep 1
xdotool mousemove 520 137 click 1
wait_window "^A/I Action Dialog$" || fail "no A/I Action dialog after Axis (Automatic)"
sleep 1
import -window root "$out/gui_ai_dialog.png" || fail "screenshot failed"
xdotool key Return
sleep 2
import -window root "$out/gui_ai_result.png" || fail "screenshot failed"
xdotool key F8
sleep 10
kill -0 "$pid" 2>/dev/null || fail "the program ended while the computer played"
if timeout 5 xdotool search --onlyvisible --name "^A/I Action Dialog\$" >/dev/null 2>&1; then
  fail "the A/I Action dialog is still shown after F8"
fi
import -window root "$out/gui_ai_run.png" || fail "screenshot failed"
echo "ok"
