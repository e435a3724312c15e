#!/bin/sh
# Unpacks the Debian package into a root of its own, starts the program the
# way a desktop does, from the Exec line of its desktop entry with the
# root's games folder on PATH, waits for the main window and closes it.
#   desktop-launch.sh PACKAGE.deb      (needs DISPLAY)
set -u
deb=$1
[ -n "${DISPLAY:-}" ] || { echo "FAIL: no DISPLAY" >&2; exit 1; }
root=$(mktemp -d) || exit 1
pid=""
cleanup() { [ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$root"; }
trap cleanup EXIT
dpkg-deb -x "$deb" "$root" || exit 1

desktop=$root/usr/share/applications/vaskerel.desktop
command=$(sed -n 's/^Exec=//p' "$desktop" | sed 's/ %[fFuUick]//g')
[ -n "$command" ] || { echo "FAIL: no Exec line in $desktop" >&2; exit 1; }

# The script bounds the wait below and kills the program on any exit.
PATH=$root/usr/games:$PATH sh -c "exec $command" &
pid=$!

# The window of this very process, not of another test's program.
window=""
i=0
while [ -z "$window" ] && [ $i -lt 100 ]; do
    kill -0 "$pid" 2>/dev/null || { echo "FAIL: '$command' ended before showing its window" >&2; pid=""; exit 1; }
    window=$(xdotool search --onlyvisible --pid "$pid" --name '^Vaskerel$' 2>/dev/null | head -1)
    [ -n "$window" ] || sleep 0.1
    i=$((i + 1))
done
[ -n "$window" ] || { echo "FAIL: no Vaskerel window within 10 s" >&2; exit 1; }

# The program started is the packaged one.
exe=$(readlink "/proc/$pid/exe")
[ "$exe" = "$root/usr/games/vaskerel" ] || { echo "FAIL: started $exe" >&2; exit 1; }

kill "$pid"
wait "$pid" 2>/dev/null
pid=""
exit 0
