#!/bin/sh
# The demo on a virtual X display with Continuous Action on and the Axis
# handed to the computer from the A/I menu: the A/I Action dialog shows its
# first action, Step carries it out, F8 runs on without the dialog and the
# computer plays the rest of the Axis phase until the Russians' phase begins.
# Whole battles under the computer are the soak and frame tests' part.
# Screenshots stay in the given folder.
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
title=$(sed -n 2p demo.scn | tr -d '\r')
start_game gui_ai_run.log demo.scn

# Both sides start manual; the Axis is handed over from the A/I menu.
answer_sides
box=$(wait_window "Axis Command Report") || fail "no command report of the new battle"
frame=$(wait_window "$title") || fail "no main window \"$title\""
close_phase_box "$box"
quiet
# A/I, the menu bar's tenth title; Axis (Automatic), its fifth line below a separator.
open_menu 457
settled gui_ai_menu.png
choose_in_menu 112
w=$(wait_window "A/I Action Dialog") || fail "no A/I Action dialog after Axis (Automatic)"
placed "$w" || fail "the A/I Action dialog does not come to rest"
settled gui_ai_dialog.png
# Step: the first action is carried out and the dialog asks about the next.
shot gui_ai_before_step.png
key_to "$w" Return
changed gui_ai_before_step.png gui_ai_result.png
w=$(wait_window "A/I Action Dialog") || fail "no A/I Action dialog after Step"
# F8: on without the dialog.
key_to "$w" F8
gone "$w" || fail "the A/I Action dialog stays after F8"
shot gui_ai_run.png

# The computer plays the rest of the Axis phase; questions on the way are answered.
russian=""
until_phase=$(later "${GUI_AI_SECONDS:-60}")
while [ "$(date +%s)" -le $until_phase ] && [ -z "$russian" ]; do
  ended "$pid" && fail "the program ended while the computer played"
  [ -n "$(find_window "A/I Action Dialog")" ] && fail "the A/I Action dialog came back after F8"
  w=$(find_window "Single Use Unit Warning")
  [ -n "$w" ] && key_to "$w" Return
  russian=$(find_window "Russian Command Report")
  [ -z "$russian" ] && sleep 0.2
done
[ -n "$russian" ] || { shot gui_ai_failed.png; fail "the computer's Axis phase did not end within $((${GUI_AI_SECONDS:-60} * wait_scale)) s"; }
placed "$russian" || fail "the Russian command report does not come to rest"
settled gui_ai_russian_phase.png
close_phase_box "$russian"
echo "ok: the computer played the Axis phase and handed over to the Russians"
