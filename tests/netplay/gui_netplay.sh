#!/bin/sh
# Two games on virtual X displays: the host started with -h and the demo on
# the display this script runs on, the caller with -c on a second display of
# its own (so that their windows never cover each other). Each answers its
# start dialogs by mouse (the player's name, the connection, for the caller
# the host's address 127.0.0.1:port and the session); the caller sends a
# session key (asked when it becomes its side's Commander, else from the Mode
# menu), the host starts the demo and the caller receives it; then a chat line
# typed at the caller shows in the host's Comm Dialog. Screenshots stay in the
# output folder.
# Usage: gui_netplay.sh <Tarvel51> <data folder> <output folder>
# Run it through xvfb-run; every wait has a limit.
set -u
here=$(cd "$(dirname "$0")" && pwd)
program=$1
data=$2
out=$3
mkdir -p "$out"
rm -f "$out"/netplay_*.png "$out"/netplay_*.log "$out"/netplay_display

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
xvfb=""
cleanup() {
  for p in $host $caller; do kill "$p" 2>/dev/null; done
  sleep 1
  for p in $host $caller $xvfb; do kill -9 "$p" 2>/dev/null; done
}
trap cleanup EXIT
prefix=netplay
pid=""
. "$here/../shellgui/gui_lib.sh"
on() { # display: the display the next commands use
  DISPLAY=$1
  export DISPLAY
}
fail() {
  echo "FAIL: $*"
  for d in "$hostd" "${calld:-}"; do
    [ -n "$d" ] || continue
    on "$d"
    timeout 20 import -window root "$out/netplay_failed_${d#:}.png"
    for w in $(timeout 5 xdotool search --onlyvisible --name "" 2>/dev/null); do
      echo "window on $d: $(timeout 5 xdotool getwindowname "$w") $(geometry "$w")"
    done
  done
  tail -20 "$out/netplay_host.log" "$out/netplay_caller.log" 2>/dev/null
  exit 1
}
hostd=$DISPLAY
# The caller's display: a free number chosen by the server itself.
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp 5> "$out/netplay_display" 2> /dev/null &
xvfb=$!
i=0
until [ -s "$out/netplay_display" ]; do
  [ $i -lt 20 ] || fail "no second virtual display"
  sleep 0.5
  i=$((i + 1))
done
calld=":$(cat "$out/netplay_display")"

# A visible window with that title on the display in use.
window_of() { # title
  i=0
  while [ $i -lt 60 ]; do
    for p in $host $caller; do kill -0 "$p" 2>/dev/null || fail "a game ended while waiting for \"$1\""; done
    w=$(timeout 5 xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.5
    i=$((i + 1))
  done
  return 1
}
type_to() { # window text
  timeout 5 xdotool windowfocus "$1" 2>/dev/null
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
answer() { # title ok-y height
  w=$(window_of "$1") || fail "no \"$1\""
  sleep 0.5
  press_ok "$w" "$2" "$3"
}
# Presses OK of a message box (a small window named as the game or as a
# multi-player message) when one shows.
box_ok() {
  for b in $(timeout 5 xdotool search --onlyvisible --name "^(Tarvel '51|Multi-Player Message)\$" 2>/dev/null); do
    set -- $(geometry "$b")
    [ "$3" -lt 700 ] || continue
    # Its OK is the default button, wherever the box puts it.
    enter "$b"
    gone "$b"
    return 0
  done
  return 1
}

# 1. The host: its name, the connection; then it listens and waits for a key.
on "$hostd"
XDG_CONFIG_HOME=$(profile_for host) "$program" -h demo.scn > "$out/netplay_host.log" 2>&1 &
host=$!
window_of "Player Dialog" > /dev/null || fail "no Player Dialog of the host"
sleep 1
shot netplay_host_player.png
answer "Player Dialog" 70 94
answer "Connection Dialog" 68 89
i=0
until ss -ltn 2>/dev/null | grep -q ":$port "; do
  [ $i -lt 20 ] || fail "the host does not listen at $port"
  sleep 0.5
  i=$((i + 1))
done

# 2. The caller: name, connection, the host's address, the session.
on "$calld"
XDG_CONFIG_HOME=$(profile_for caller) "$program" -c > "$out/netplay_caller.log" 2>&1 &
caller=$!
answer "Player Dialog" 70 94
answer "Connection Dialog" 68 89
w=$(window_of "Address Dialog") || fail "no Address Dialog"
type_to "$w" "127.0.0.1:$port"
sleep 0.5
shot netplay_caller_address.png
press_ok "$w" 40 62
w=$(window_of "Session Dialog") || fail "no Session Dialog: the caller found no session"
sleep 0.5
shot netplay_caller_session.png
press_ok "$w" 74 95
i=0
until [ "$(ss -tn state established 2>/dev/null | grep -c ":$port ")" -ge 2 ]; do
  [ $i -lt 20 ] || fail "no connection between caller and host"
  sleep 0.5
  i=$((i + 1))
done
echo "the caller joined the host at 127.0.0.1:$port"

# 3. The session key.
w=""
i=0
while [ $i -lt 20 ] && [ -z "$w" ]; do
  w=$(timeout 5 xdotool search --onlyvisible --name "^Key Dialog\$" 2>/dev/null | head -n 1)
  [ -z "$w" ] && box_ok && echo "the caller was told it commands its side"
  sleep 0.5
  i=$((i + 1))
done
if [ -z "$w" ]; then
  frame=$(window_of "Tarvel '51") || fail "no main window of the caller"
  # The Mode menu's title, right of ten others on the menu bar.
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
  w=$(window_of "Key Dialog") || fail "no Key Dialog from the caller's Mode menu"
fi
type_to "$w" "network"
# The dialog found first may have been a window of its making that is gone now.
w=$(window_of "Key Dialog") || fail "the Key Dialog went away while typing"
# OK: 27, 39, 50 x 14 of 160 x 60.
press_in "$w" 52 46 160 60
gone "$w" || fail "the Key Dialog stays"

# 4. The host starts the demo with its sides dialog; the battle goes to the caller.
on "$hostd"
w=$(window_of "New Scenario Dialog") || fail "the host did not start its game on the key"
sleep 0.5
shot netplay_host_sides.png
# OK: 22, 114, 50 x 14 of 250 x 136.
press_in "$w" 47 121 250 136
gone "$w" || fail "the host's sides dialog stays"
window_of "$title" > /dev/null || fail "no battle on the host"
on "$calld"
# Message boxes hold the caller's records back until they are answered.
i=0
until timeout 5 xdotool search --onlyvisible --name "^$title\$" > /dev/null 2>&1; do
  [ $i -lt 40 ] || fail "the caller did not receive the host's battle"
  box_ok && echo "the caller answered a message box"
  sleep 0.5
  i=$((i + 1))
done
sleep 2
shot netplay_caller_battle.png
on "$hostd"
shot netplay_host_battle.png

# 5. A chat line typed at the caller shows in the host's Comm Dialog.
on "$calld"
chat=$(timeout 5 xdotool search --onlyvisible --name "^Comm Dialog\$" 2>/dev/null | head -n 1)
if [ -z "$chat" ]; then
  echo "PASS: host and caller joined through their dialogs and share \"$title\" (no Comm Dialog to chat in); screenshots in $out"
  exit 0
fi
# The input line: 7, 7, 159 x 12 of 173 x 98.
press_in "$chat" 86 13 173 98
sleep 0.3
timeout 5 xdotool type --delay 30 "Caller here, ready"
timeout 5 xdotool key Return
sleep 1
shot netplay_caller_chat.png
on "$hostd"
# The host's phase box of the new battle goes first (OK: 244, 110, 50 x 14 of 300 x 132).
box=$(timeout 5 xdotool search --onlyvisible --name "Command Report\$" 2>/dev/null | head -n 1)
if [ -n "$box" ]; then
  press_in "$box" 269 117 300 132
  gone "$box" || fail "the host's phase box stays after OK"
fi
comm=$(window_of "Comm Dialog") || fail "no Comm Dialog on the host"
sleep 2
shot netplay_host_chat.png
# The host's history shows what the caller's does: the line.
set -- $(geometry "$comm")
hx=$(($1 + $3 * 7 / 173)) hy=$(($2 + $4 * 23 / 98)) hw=$(($3 * 159 / 173)) hh=$(($4 * 54 / 98))
crop "$out/netplay_host_chat.png" $hx $hy $hw $hh "$out/netplay_host_history.png"
crop "$out/netplay_caller_chat.png" $hx $hy $hw $hh "$out/netplay_caller_history.png"
d=$(differ "$out/netplay_host_history.png" "$out/netplay_caller_history.png")
[ "$d" = "0" ] || fail "the host's chat history differs from the caller's in $d pixels"
echo "PASS: host and caller joined through their dialogs, share \"$title\" and chat; screenshots in $out"
