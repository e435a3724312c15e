#!/bin/sh
# Runs a command with DISPLAY on a private Xvfb server, which it stops after.
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../tests/support/xvfb.sh"
folder=$(mktemp -d)
# -noreset (in StartXvfb): by default the server resets when its last client
# leaves, and a client connecting during that reset is refused; tests come
# and go all the time. The server picks its own display number: two of these
# started at once must not share one.
StartXvfb with-xvfb 1280x1024 "$folder" 0
trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null; rm -rf "$folder"' EXIT INT TERM
DISPLAY=$display "$@"
