#!/bin/sh
# Runs a command on a virtual X display of its own, so test processes run side
# by side without sharing a pointer, a keyboard focus or a screen. Xvfb picks
# a free display number itself (-displayfd), so two starts never collide.
set -u

ready=$(mktemp)
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$ready" 2>/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -f "$ready"' EXIT
trap 'exit 143' TERM INT HUP

tries=0
while [ ! -s "$ready" ]; do
    if ! kill -0 "$server" 2>/dev/null || [ "$tries" -ge 200 ]; then
        echo "own_display: Xvfb did not start" >&2
        exit 1
    fi
    tries=$((tries + 1))
    sleep 0.05
done

DISPLAY=":$(head -n 1 "$ready")"
export DISPLAY
# In the background, so a stop signal reaches the traps at once.
"$@" &
child=$!
trap 'kill "$child" 2>/dev/null; exit 143' TERM INT HUP
wait "$child"
