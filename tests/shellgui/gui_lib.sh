# Helpers of the virtual-display tests, sourced after $out, $pid and fail() exist.
# Every wait has a limit.

wait_window() { # name -> window id
  i=0
  while [ $i -lt 60 ]; do
    kill -0 "$pid" 2>/dev/null || fail "the program ended while waiting for \"$1\""
    w=$(timeout 5 xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.5
    i=$((i + 1))
  done
  return 1
}
gone() { # window id: waits until it is no longer shown
  i=0
  while [ $i -lt 20 ]; do
    timeout 5 xwininfo -id "$1" 2>/dev/null | grep -q "IsViewable" || return 0
    sleep 0.3
    i=$((i + 1))
  done
  return 1
}
geometry() { # window id -> "x y w h"
  timeout 5 xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
    /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}'
}
shot() { timeout 20 import -window root "$out/$1" || fail "screenshot $1"; }
differ() { # a b -> number of differing pixels
  timeout 30 compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1
}
crop() { # file x y w h out
  timeout 20 convert "$1" -crop "${4}x${5}+$2+$3" +repage "$6"
}
