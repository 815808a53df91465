#!/bin/sh
# The presentation windows on a virtual X display: the introduction sequence
# on a clip of plain red, green and blue (one second each), the cover picture
# with sound off, a victory screen with its sound, and the sequence with a
# missing clip.
# Screenshots stay in the output folder.
# Usage: media_test.sh <media_show> <videogen> <data folder> <output folder>
# Run it through xvfb-run; every wait has a limit.
set -u
program=$1
videogen=$2
data=$3
out=$4
mkdir -p "$out"
rm -f "$out"/*.png "$out"/*.log

export SDL_AUDIODRIVER=dummy
# The sanitizers' leak report at exit is about the toolkit, not this test.
export ASAN_OPTIONS="detect_leaks=0"

fail() { echo "FAIL: $*"; for f in "$out"/*.log; do echo "== $f"; cat "$f"; done; exit 1; }
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

clip="$out/plain.avi"
"$videogen" --plain "$clip" 320 240 || fail "videogen could not write the test clip"

cd "$data" || fail "no data folder $data"

pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  wait 2>/dev/null
}
trap cleanup EXIT

# Waits until the log has a line with the event; prints its time (ms of the program).
wait_for() { # log event
  i=0
  while [ $i -lt 600 ]; do
    line=$(grep " $2 " "$1" 2>/dev/null | head -n 1)
    if [ -n "$line" ]; then
      echo "$line" | cut -d' ' -f1
      return 0
    fi
    sleep 0.05
    i=$((i + 1))
  done
  return 1
}
value_of() { grep " $2 " "$1" | head -n 1 | cut -d' ' -f3; }

shot() { timeout 20 import -window root "$out/$1.png" || fail "screenshot $1 failed"; }

# The colour at a point of a screenshot as "r g b".
pixel() { # shot x y
  convert "$out/$1.png" -crop "1x1+$2+$3" -depth 8 txt:- | sed -n 's/.*#\([0-9A-Fa-f]\{6\}\).*/\1/p' |
    { read hex; printf '%d %d %d\n' "0x$(echo "$hex" | cut -c1-2)" "0x$(echo "$hex" | cut -c3-4)" "0x$(echo "$hex" | cut -c5-6)"; }
}
# Passes when the pixel is within 40 of the named colour on every channel.
check() { # shot x y colour what
  case $4 in
    red) c="255 0 0" ;; green) c="0 255 0" ;; blue) c="0 0 255" ;; black) c="0 0 0" ;;
    coverband) c="170 25 25" ;; *) c=$4 ;;
  esac
  got=$(pixel "$1" "$2" "$3")
  set -- "$1" "$2" "$3" "$5" $c $got
  for k in 1 2 3; do
    want=$(echo "$5 $6 $7" | cut -d' ' -f$k); have=$(echo "$8 $9 ${10}" | cut -d' ' -f$k)
    d=$(( have - want )); [ $d -lt 0 ] && d=$(( -d ))
    [ $d -le 40 ] || fail "$4: $1.png at $2,$3 is ($8 $9 ${10}), not ($5 $6 $7)"
  done
}

root=$(timeout 5 xwininfo -root)
sw=$(echo "$root" | sed -n 's/.*Width: *\([0-9]*\).*/\1/p')
sh=$(echo "$root" | sed -n 's/.*Height: *\([0-9]*\).*/\1/p')
cx=$((sw / 2)); cy=$((sh / 2))
left=$((cx - 160)); top=$((cy - 120)); right=$((cx + 160)); bottom=$((cy + 120))

# --- the introduction on the plain clip, then a victory screen ------------------------
log="$out/sequence.log"
"$program" --clip "$clip" --no-sound --victory avictory.bmp --victory-sound Media/avictory.wav --log "$log" \
  > "$out/sequence.out" 2>&1 &
pid=$!
wait_for "$log" video-playing > /dev/null || fail "the video did not start"
start=$(now_ms)
[ "$(value_of "$log" video-playing)" = "3200240" ] || fail "the video window is not 320 x 240"
sleep 0.35; shot video_red
taken=$(( $(now_ms) - start ))
[ $taken -lt 1000 ] || echo "note: the first screenshot came $taken ms after the start"
while [ $(( $(now_ms) - start )) -lt 1450 ]; do sleep 0.05; done
shot video_green
wait_for "$log" video-closed > /dev/null || fail "the video dialog did not close"
wait_for "$log" picture-shown > /dev/null || fail "the cover picture did not show"
sleep 0.8; shot cover
wait_for "$log" victory-shown > /dev/null || fail "the victory picture did not show"
sleep 0.8; shot victory
wait_for "$log" done > /dev/null || fail "the sequence did not end"
wait "$pid"; rc=$?; pid=""
[ $rc -eq 0 ] || fail "media_show ended with $rc"

check video_red $cx $cy red "the clip's first second is red"
check video_red $((left + 3)) $((top + 3)) red "the red rectangle reaches its top-left corner"
check video_red $((right - 4)) $((bottom - 4)) red "the red rectangle reaches its bottom-right corner"
check video_red $((left - 4)) $cy black "black left of the clip"
check video_red $((right + 3)) $cy black "black right of the clip"
check video_red $cx $((top - 4)) black "black above the clip"
check video_red 5 5 black "black in the screen's corner"
check video_green $cx $cy green "the clip's second second is green"
check video_green $((left - 4)) $cy black "black beside the green clip"

played=$(( $(wait_for "$log" video-closed) - $(wait_for "$log" video-playing) ))
echo "video played $played ms"
[ $played -ge 2800 ] && [ $played -le 4500 ] || fail "the video dialog closed after $played ms, not at the clip's end"
[ "$(value_of "$log" video-closed)" = "2" ] || fail "the video dialog did not close by itself"

shown=$(( $(wait_for "$log" picture-closed) - $(wait_for "$log" picture-shown) ))
echo "cover shown $shown ms"
[ $shown -ge 1900 ] && [ $shown -le 2800 ] || fail "the cover picture stayed $shown ms, not 2000"
# The cover (640 x 480) centred: its red band along the top, black around it.
check cover $cx $((cy - 240 + 5)) coverband "the cover's top band at its place"
check cover $((cx - 320 - 4)) $cy black "black left of the cover"
check cover $cx $((cy + 240 + 3)) black "black below the cover"
check cover 5 5 black "black in the screen's corner of the cover"

# With its sound (2.6 s) the victory picture stays until the player reports
# the sound's end: its buffer (4 s) has played out and the next service came.
victory=$(( $(wait_for "$log" victory-closed) - $(wait_for "$log" victory-shown) ))
echo "victory shown $victory ms"
[ $victory -ge 2500 ] && [ $victory -le 7000 ] || fail "the victory picture stayed $victory ms, not to its sound's end"
check victory $((cx - 240 + 1)) $cy "240 200 70" "the Russian victory's gold frame"
check victory $((cx - 240 - 4)) $cy black "black beside the victory picture"

# --- a missing clip: the video dialog ends at once and the sequence goes on ----------------
log="$out/missing.log"
"$program" --clip "$out/missing.avi" --no-sound --log "$log" > "$out/missing.out" 2>&1 &
pid=$!
wait_for "$log" done > /dev/null || fail "the sequence with a missing clip did not end"
wait "$pid"; pid=""
grep -q " video-refused " "$log" || fail "the missing clip was not refused"
gap=$(( $(wait_for "$log" picture-shown) - $(wait_for "$log" video-refused) ))
[ $gap -le 1000 ] || fail "the picture came $gap ms after the refused video"

echo "PASS: the introduction sequence, the cover and a victory screen; screenshots in $out"
