#!/bin/sh
# Shows the Multi-Player and Comm dialogs on a virtual X display, waits for
# both windows by caption and keeps a screenshot of the screen.
# Usage: gui_players.sh <players_view> <data folder> <folder for the screenshot>
set -u
program=$1
data=$2
out=$3
shot="$out/gui_players.png"
mkdir -p "$out"
rm -f "$shot"
export ASAN_OPTIONS="detect_leaks=0"
export SDL_AUDIODRIVER=dummy
export XDG_CONFIG_HOME="$out/players_config"
cd "$data" || exit 1
"$program" > "$out/gui_players.log" 2>&1 &
pid=$!
cleanup() {
  kill "$pid" 2>/dev/null
  sleep 1
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; cat "$out/gui_players.log"; exit 1; }

for caption in "Multi-Player Dialog" "Comm Dialog"; do
  found=""
  i=0
  while [ $i -lt 60 ]; do
    kill -0 "$pid" 2>/dev/null || fail "the program ended before showing '$caption'"
    found=$(timeout 5 xdotool search --onlyvisible --name "^$caption\$" 2>/dev/null | head -n 1)
    [ -n "$found" ] && break
    sleep 0.5
    i=$((i + 1))
  done
  [ -n "$found" ] || fail "no window '$caption'"
done
sleep 2
import -window root "$shot" || fail "no screenshot"
echo "screenshot: $shot"
