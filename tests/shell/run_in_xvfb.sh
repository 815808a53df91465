#!/bin/sh
# Runs the command on a virtual X display of its own. The server picks a free
# display number itself and tells it when it is ready, so test runs of several
# build folders at once never race for the same number.
set -u
numfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$numfile" 2>/dev/null &
server=$!
i=0
while [ ! -s "$numfile" ] && [ $i -lt 300 ] && kill -0 "$server" 2>/dev/null; do
  sleep 0.1
  i=$((i + 1))
done
display=$(head -n 1 "$numfile" | tr -dc 0-9)
rm -f "$numfile"
if [ -z "$display" ]; then
  kill "$server" 2>/dev/null
  echo "run_in_xvfb: the virtual X server did not start" >&2
  exit 1
fi
DISPLAY=":$display" "$@"
rc=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
exit $rc
