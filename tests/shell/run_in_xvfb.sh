#!/bin/sh
# Runs the command on a virtual X display of its own. The server picks a free
# display number itself and tells it when it is ready, so test runs of several
# build folders at once never race for the same number. The command starts only
# once a client has been served, and the server never resets between clients,
# so a loaded machine cannot catch it half started. What the server said is
# shown when the command fails.
set -u
numfile=$(mktemp)
logfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$numfile" 2>"$logfile" &
server=$!
stop() { # exit code
  kill "$server" 2>/dev/null
  wait "$server" 2>/dev/null
  if [ "$1" -ne 0 ]; then
    echo "run_in_xvfb: the X server's messages:" >&2
    tail -n 20 "$logfile" >&2
  fi
  rm -f "$numfile" "$logfile"
  exit "$1"
}
i=0
while [ ! -s "$numfile" ] && [ $i -lt 300 ] && kill -0 "$server" 2>/dev/null; do
  sleep 0.1
  i=$((i + 1))
done
display=$(head -n 1 "$numfile" | tr -dc 0-9)
if [ -z "$display" ]; then
  echo "run_in_xvfb: the virtual X server did not start" >&2
  stop 1
fi
i=0
until timeout 10 xdpyinfo -display ":$display" > /dev/null 2>&1; do
  i=$((i + 1))
  if [ $i -ge 30 ] || ! kill -0 "$server" 2>/dev/null; then
    echo "run_in_xvfb: the virtual X server :$display serves no client" >&2
    stop 1
  fi
  sleep 0.2
done
DISPLAY=":$display" "$@"
stop $?
