#!/bin/sh
# Shows the Multi-Player and Comm dialogs on a virtual X display, waits for
# both windows by caption and keeps a screenshot of the screen.
# Usage: gui_players.sh <players_view> <data folder> <folder for the screenshot>
set -u
program=$1
data=$2
out=$3
mkdir -p "$out"
rm -f "$out/gui_players.png"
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

. "$(dirname "$0")/gui_lib.sh"
for caption in "Multi-Player Dialog" "Comm Dialog"; do
  wait_window "$caption" > /dev/null || fail "no window '$caption'"
done
sleep 2
shot gui_players.png
echo "screenshot: $out/gui_players.png"
