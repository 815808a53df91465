#!/bin/sh
# Runs the wx test program on a virtual 1920 x 1080 X display of its own, with
# the openbox window manager when the first argument is "wm", without any
# window manager when it is "bare". The display number search starts at a
# place drawn from the process id, as in tests/shell/run_in_xvfb.sh.
# Usage: run_wx.sh wm|bare <program> [arguments]
set -u
mode=$1
shift
start=$(( $$ % 500 + 600 ))
if [ "$mode" = "bare" ]; then
  exec xvfb-run -a -n "$start" -s "-screen 0 1920x1080x24" "$@"
fi
command -v openbox > /dev/null || { echo "openbox is not installed (scripts/deps)"; exit 1; }
# The tests ask the window manager to give windows the keyboard.
export TARVEL_TEST_WM=1
exec xvfb-run -a -n "$start" -s "-screen 0 1920x1080x24" sh -c '
  openbox --sm-disable > openbox.log 2>&1 &
  wm=$!
  # The manager owns the screen once it has set its check window.
  i=0
  while [ $i -lt 50 ] && ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
    sleep 0.1
    i=$((i + 1))
  done
  "$@"
  rc=$?
  kill "$wm" 2>/dev/null
  wait "$wm" 2>/dev/null
  exit $rc
' run_wx "$@"
