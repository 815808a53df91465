#!/bin/sh
# Two games on one virtual X display: the host started with -h and the demo,
# the caller with -c. Each answers its start dialogs by keyboard (the player's
# name, the connection, for the caller the host's address 127.0.0.1:port and
# the session); then the caller sends a session key from the Mode menu, the
# host starts the demo battle and the caller receives it. Screenshots stay in
# the output folder.
# Usage: gui_netplay.sh <Tarvel51> <data folder> <output folder>
# Run it through xvfb-run; every wait has a limit.
set -u
here=$(cd "$(dirname "$0")" && pwd)
program=$1
data=$2
out=$3
mkdir -p "$out"
rm -f "$out"/netplay_*.png "$out"/netplay_*.log

export ASAN_OPTIONS="detect_leaks=0"
export SDL_AUDIODRIVER=dummy
# A port of this run's own, so that runs in other build folders do not meet.
port=$((20000 + $$ % 20000))
profile_for() { # name -> config folder with the profile
  dir="$out/netplay_config_$1"
  rm -rf "$dir"
  mkdir -p "$dir/Tessaly Softlab"
  printf '[Options]\nintro=0\nblink=0\nsave=0\nnetport=%s\n' "$port" > "$dir/Tessaly Softlab/Tarvel51.ini"
  echo "$dir"
}

cd "$data" || exit 1
title=$(sed -n 2p demo.scn | tr -d '\r')
host=""
caller=""
cleanup() {
  for p in $host $caller; do kill "$p" 2>/dev/null; done
  sleep 1
  for p in $host $caller; do kill -9 "$p" 2>/dev/null; done
}
trap cleanup EXIT
prefix=netplay
pid=""
. "$here/../shellgui/gui_lib.sh"
fail() {
  echo "FAIL: $*"
  tail -20 "$out/netplay_host.log" "$out/netplay_caller.log" 2>/dev/null
  exit 1
}
# A visible window of the process with that title.
window_of() { # pid title
  i=0
  while [ $i -lt 60 ]; do
    kill -0 "$1" 2>/dev/null || fail "a game ended while waiting for \"$2\""
    w=$(timeout 5 xdotool search --all --onlyvisible --pid "$1" --name "^$2\$" 2>/dev/null | head -n 1)
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.5
    i=$((i + 1))
  done
  return 1
}
type_to() { # window text
  timeout 5 xdotool windowactivate --sync "$1" 2>/dev/null || timeout 5 xdotool windowfocus "$1"
  sleep 0.5
  timeout 5 xdotool key ctrl+a
  timeout 5 xdotool type --delay 30 "$2"
}
# Clicks the point (dx, dy) of a dialog cx x cy dialog units large.
press_in() { # window dx dy cx cy
  set -- $(geometry "$1") "$2" "$3" "$4" "$5"
  timeout 5 xdotool mousemove $(($1 + $3 * $5 / $7)) $(($2 + $4 * $6 / $8))
  sleep 0.3
  timeout 5 xdotool click 1
}
# OK of the start dialogs: 50 x 14 at (32, y) of a dialog 186 wide.
press_ok() { # window y height
  press_in "$1" 57 $(($2 + 7)) 186 "$3"
  gone "$1" || fail "a dialog stays after OK"
}
answer() { # pid title ok-y height
  w=$(window_of "$1" "$2") || fail "no \"$2\""
  sleep 0.5
  press_ok "$w" "$3" "$4"
}

# 1. The host: its name, the connection; then it listens and waits for a key.
XDG_CONFIG_HOME=$(profile_for host) "$program" -h demo.scn > "$out/netplay_host.log" 2>&1 &
host=$!
w=$(window_of $host "Player Dialog") || fail "no Player Dialog of the host"
sleep 1
shot netplay_host_player.png
answer $host "Player Dialog" 70 94
answer $host "Connection Dialog" 68 89
i=0
until ss -ltn 2>/dev/null | grep -q ":$port "; do
  [ $i -lt 20 ] || fail "the host does not listen at $port"
  sleep 0.5
  i=$((i + 1))
done

# 2. The caller: name, connection, the host's address, the session.
XDG_CONFIG_HOME=$(profile_for caller) "$program" -c > "$out/netplay_caller.log" 2>&1 &
caller=$!
answer $caller "Player Dialog" 70 94
answer $caller "Connection Dialog" 68 89
w=$(window_of $caller "Address Dialog") || fail "no Address Dialog"
type_to "$w" "127.0.0.1:$port"
sleep 0.5
shot netplay_caller_address.png
press_ok "$w" 40 62
w=$(window_of $caller "Session Dialog") || fail "no Session Dialog: the caller found no session"
sleep 0.5
shot netplay_caller_session.png
press_ok "$w" 74 95
i=0
until [ "$(ss -tn state established 2>/dev/null | grep -c ":$port ")" -ge 2 ]; do
  [ $i -lt 20 ] || fail "no connection between caller and host"
  sleep 0.5
  i=$((i + 1))
done
sleep 2
shot netplay_joined.png
echo "the caller joined the host at 127.0.0.1:$port"

# 3. The caller's Mode menu, New Encryption Key: the key opens the host's game.
frame=$(timeout 5 xdotool search --all --onlyvisible --pid $caller --name "Tarvel '51" 2>/dev/null | head -n 1)
[ -n "$frame" ] || fail "no main window of the caller"
timeout 5 xdotool windowactivate --sync "$frame" 2>/dev/null
sleep 0.5
# The Mode menu's title, right of ten others on the menu bar; its sixth item.
set -- $(geometry "$frame")
timeout 5 xdotool mousemove $(($1 + 500)) $(($2 + 12))
sleep 0.5
timeout 5 xdotool click 1
sleep 1
shot netplay_caller_mode_menu.png
# Down the menu's column to New Encryption Key, below five items and a separator.
for y in 40 100 163; do
  timeout 5 xdotool mousemove $(($1 + 540)) $(($2 + y))
  sleep 0.2
done
sleep 0.5
timeout 5 xdotool click 1
w=$(window_of $caller "Key Dialog") || fail "no Key Dialog from the caller's Mode menu"
type_to "$w" "network"
# OK: 27, 39, 50 x 14 of 160 x 60.
press_in "$w" 52 46 160 60
gone "$w" || fail "the Key Dialog stays"

# 4. The host starts the demo: sides (the host's own), then the battle goes to the caller.
w=$(window_of $host "New Scenario Dialog") || fail "the host did not start its game on the key"
sleep 0.5
shot netplay_host_sides.png
# OK: 22, 114, 50 x 14 of 250 x 136.
press_in "$w" 47 121 250 136
gone "$w" || fail "the host's sides dialog stays"
window_of $host "$title" > /dev/null || fail "no battle on the host"
window_of $caller "$title" > /dev/null || fail "the caller did not receive the host's battle"
sleep 3
shot netplay_battle.png
echo "PASS: host and caller joined through their dialogs and share \"$title\"; screenshots in $out"
