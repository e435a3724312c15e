#!/bin/sh
# The Linux program without its X display: with DISPLAY unset or empty,
# with a display where no server listens, and with a server that goes away
# while the program runs. Each must end with 1 after exactly one line on
# stderr that says what happened.
#   display-errors.sh PROGRAM
set -u
program=$1
status=0
fail() { echo "FAIL: $*" >&2; status=1; }
work=$(mktemp -d) || exit 1
xvfb=""
trap '[ -n "$xvfb" ] && kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
. "$(dirname "$0")/../support/xvfb.sh"

# expect CASE CODE LINE: the last run's exit code and its whole stderr.
expect() {
    got=$(cat "$work/err")
    [ "$2" = 1 ] || fail "$1: exit code $2, expected 1"
    [ "$got" = "$3" ] || fail "$1: stderr '$got', expected '$3'"
}

env -u DISPLAY "$program" 2>"$work/err" </dev/null
expect "DISPLAY unset" $? "vaskerel: cannot open the X display (DISPLAY is not set)"

DISPLAY= "$program" 2>"$work/err" </dev/null
expect "DISPLAY empty" $? "vaskerel: cannot open the X display (DISPLAY is not set)"

free=""
for n in $(seq 150 199); do
    if [ ! -e /tmp/.X11-unix/X$n ] && [ ! -e /tmp/.X$n-lock ]; then free=$n; break; fi
done
[ -n "$free" ] || { echo "display-errors: no free display number" >&2; exit 1; }
DISPLAY=:$free timeout 10 "$program" 2>"$work/err" </dev/null
expect "no server at :$free" $? "vaskerel: cannot open the X display :$free"

# A server of its own, stopped once the program's window is on it.
StartXvfb display-errors 1024x768 "$work" 120
DISPLAY=$display timeout 30 "$program" 2>"$work/err" </dev/null &
program_pid=$!
i=0
until DISPLAY=$display xwininfo -name Vaskerel >/dev/null 2>&1; do
    i=$((i + 1))
    [ $i -gt 200 ] && { fail "the program's window did not come up on $display"; break; }
    sleep 0.05
done
kill $xvfb
wait $xvfb 2>/dev/null
xvfb=""
wait $program_pid
expect "server gone" $? "vaskerel: lost the connection to the X display $display"
exit $status
