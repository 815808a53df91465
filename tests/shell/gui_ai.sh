#!/bin/sh
# The demo on a virtual X display with Continuous Action on and the Axis
# handed to the computer from the A/I menu: the A/I Action dialog shows its
# first action, Step carries it out, F8 runs on without the dialog; then the
# computer plays every Axis phase while Turn/Next advances the Russian ones to
# the end of the scenario, the Arrived dialog shown and left on the way, and
# the Victory dialog at the end. Screenshots stay in the given folder.
# Usage: gui_ai.sh <Tarvel51> <data folder> <folder for the screenshots>
# Run it through run_in_xvfb.sh (a 1280x1024 screen); every wait has a limit.
set -u
program=$1
data=$2
out=$3
prefix=gui_ai
expect=""
. "$(dirname "$0")/../shellgui/gui_lib.sh"
# Continuous Action on; no Auto Save (its first use would ask for a file name).
gui_setup intro=0 blink=0 continuous=1 save=0
start_game gui_ai_run.log demo.scn

# Both sides start manual; the Axis is handed over from the A/I menu.
w=$(wait_window "A/I Selection Dialog") || fail "no A/I Selection dialog"
sleep 1
xdotool key Return
# Then the new battle's command report.
w=$(wait_window "Axis Command Report") || fail "no command report of the new battle"
sleep 2
key_to "$w" Return
sleep 2
frame=$(timeout 5 xdotool search --onlyvisible --name "Sarna" 2>/dev/null | head -n 1)
[ -n "$frame" ] || fail "no main window"
# A/I, then Axis (Automatic): the menu bar's tenth title and its fifth item.
xdotool mousemove 457 12 click 1
sleep 1
xdotool mousemove 520 137 click 1
w=$(wait_window "A/I Action Dialog") || fail "no A/I Action dialog after Axis (Automatic)"
sleep 1
shot gui_ai_dialog.png
xdotool key Return
sleep 2
shot gui_ai_result.png
xdotool key F8
sleep 5
kill -0 "$pid" 2>/dev/null || fail "the program ended while the computer played"
if [ -n "$(find_window "A/I Action Dialog")" ]; then
  fail "the A/I Action dialog is still shown after F8"
fi
shot gui_ai_run.png

# Turn/Next is the tool bar's seventh button, under the menu bar.
set -- $(timeout 5 xwininfo -id "$frame" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y}')
next_x=$(($1 + 140))
next_y=$(($2 + 41))
ended=""
arrived=""
next=""
turns=0
# The whole battle has a quarter of an hour, however busy the machine is.
deadline=$(($(date +%s) + ${GUI_AI_SECONDS:-900}))
while [ "$(date +%s)" -lt $deadline ] && [ -z "$ended" ]; do
  kill -0 "$pid" 2>/dev/null || fail "the program ended during the battle"
  sleep 0.5
  [ -n "$(find_window "A/I Action Dialog")" ] && fail "the A/I Action dialog came back after F8"
  for question in "Single Use Unit Warning" "Axis Command Report"; do
    w=$(find_window "$question")
    [ -n "$w" ] && key_to "$w" Return
  done
  # The Russians' command report, their decision point (its message and the
  # View Strategy Dialog) and their arrived groups: each is closed, and
  # Turn/Next waits until none is left open.
  w=$(find_window "Arrived Dialog")
  if [ -n "$w" ]; then
    if [ -z "$arrived" ]; then
      sleep 0.5
      shot gui_ai_arrived.png
      arrived=yes
    fi
    key_to "$w" Escape
    continue
  fi
  # Return in the View Strategy Dialog's list would open the operation: Esc
  # closes it, the operation selected (the first) taken all the same.
  handled=""
  for question in "Russian Command Report:Return" "Strategy Decision Point:Return" \
                  "View Operation Dialog:Escape" "View Strategy Dialog:Escape"; do
    w=$(find_window "${question%:*}")
    if [ -n "$w" ]; then
      key_to "$w" "${question#*:}"
      next=yes
      handled=yes
    fi
  done
  [ -n "$handled" ] && continue
  w=$(find_window "Command Report")
  if [ -n "$w" ]; then
    shot gui_ai_time_limit.png
    key_to "$w" Return
    ended=yes
    continue
  fi
  if [ -n "$next" ]; then
    sleep 1
    click_at $next_x $next_y
    next=""
    turns=$((turns + 1))
    echo "Russian phase $turns at $(date +%T)"
  fi
done
[ -n "$ended" ] || { shot gui_ai_failed.png; fail "no \"Time limit reached in scenario\" after $turns Russian phases"; }
[ -n "$arrived" ] || fail "no Arrived dialog at a Russian Turn/Next"
echo "the scenario ended after $turns Russian phases"

# The Victory dialog names the outcome.
w=$(wait_window "Victory Dialog") || fail "no Victory dialog at the end"
sleep 1
shot gui_ai_victory.png
key_to "$w" Return
echo "ok"
