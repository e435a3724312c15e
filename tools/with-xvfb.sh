#!/bin/sh
# Runs a command with DISPLAY on a private Xvfb server, which it stops after.
set -u
display=""
for n in $(seq 90 140); do
    if [ ! -e /tmp/.X11-unix/X$n ] && [ ! -e /tmp/.X$n-lock ]; then display=$n; break; fi
done
[ -n "$display" ] || { echo "with-xvfb: no free display" >&2; exit 1; }
# -noreset: by default the server resets when its last client leaves, and a
# client connecting during that reset is refused; tests come and go all the time.
Xvfb :$display -noreset -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null; wait $xvfb_pid 2>/dev/null' EXIT INT TERM
i=0
until [ -e /tmp/.X11-unix/X$display ]; do
    i=$((i + 1))
    [ $i -gt 100 ] && { echo "with-xvfb: Xvfb did not start" >&2; exit 1; }
    sleep 0.05
done
DISPLAY=:$display "$@"
