#!/bin/sh
# Runs the command on a virtual X display of its own. The display number
# search starts at a place drawn from the process id, so that test runs of
# several build folders at once do not race for the same number.
set -u
start=$(( $$ % 500 + 100 ))
exec xvfb-run -a -n "$start" -s "-screen 0 1280x1024x24" "$@"
