#!/bin/sh
# How the Linux program's window starts, as the window manager learns it:
# its X class is the registered window class "Vaskerel", and -iconic on the
# command line (the X convention) asks for it minimised, as a minimised show
# state does on Windows; without it the window starts normal.
#   start-state.sh PROGRAM
set -u
program=$1
status=0
fail() { echo "FAIL: $*" >&2; status=1; }
work=$(mktemp -d) || exit 1
xvfb=""
trap '[ -n "$xvfb" ] && kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
. "$(dirname "$0")/../support/xvfb.sh"
StartXvfb start-state 1024x768 "$work"
export DISPLAY=$display

# check ARGUMENTS STATE: the window's initial state with those arguments.
check() {
    args=$1 want=$2
    timeout 20 "$program" $args &
    pid=$!
    i=0
    until xprop -name Vaskerel WM_HINTS >"$work/hints" 2>/dev/null; do
        i=$((i + 1)); [ $i -gt 200 ] && { fail "'$args': no window came up"; break; }
        sleep 0.05
    done
    # Hints without an initial state mean the normal one.
    state=$(sed -n 's/.*Initial state is \([A-Za-z]*\) State.*/\1/p' "$work/hints")
    [ "${state:-Normal}" = "$want" ] || fail "'$args': initial state ${state:-Normal}, expected $want"
    class=$(xprop -name Vaskerel WM_CLASS 2>/dev/null)
    case "$class" in
    *'"Vaskerel", "Vaskerel"'*) ;;
    *) fail "'$args': X class $class, expected the window class Vaskerel" ;;
    esac
    kill $pid 2>/dev/null
    wait $pid 2>/dev/null
}
check "" Normal
check "-iconic" Iconic
check "one -iconic two" Iconic
exit $status
