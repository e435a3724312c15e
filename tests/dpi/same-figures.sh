#!/bin/sh
# The program sees the same figures at 96, 144 and 192 dpi: each run has an
# X server of its own whose screen is the same size in 96-dpi pixels, and
# whose resource database gives the dpi, as a desktop's settings do.
#   same-figures.sh FIGURES-PROGRAM
set -u
program=$1
. "$(dirname "$0")/../support/xvfb.sh"
status=0
first=""
for dpi in 96 144 192; do
    w=$((1280 * dpi / 96)); h=$((1024 * dpi / 96))
    work=$(mktemp -d) || exit 1
    StartXvfb same-figures ${w}x${h} "$work"
    echo "Xft.dpi: $dpi" | DISPLAY=$display xrdb -merge
    DISPLAY=$display timeout 30 "$program" >"$work/line" &
    program_pid=$!
    i=0
    until [ -s "$work/line" ]; do
        i=$((i + 1)); [ $i -gt 200 ] && break
        sleep 0.05
    done
    line=$(cat "$work/line")
    # On the screen the client area is dpi/96 times the size the program sees.
    shown=$(DISPLAY=$display xwininfo -name Figures 2>/dev/null | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
    wait $program_pid
    kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null; rm -rf "$work"
    echo "$dpi dpi: $line; on the screen $shown"
    [ -n "$line" ] || { echo "FAIL: no figures at $dpi dpi" >&2; status=1; continue; }
    set -- $line
    want="$(( (${14} * dpi + 48) / 96 ))x$(( (${15} * dpi + 48) / 96 ))"
    [ "$shown" = "$want" ] || { echo "FAIL: at $dpi dpi the client area is $shown on the screen, expected $want" >&2; status=1; }
    if [ -z "$first" ]; then first=$line
    elif [ "$line" != "$first" ]; then echo "FAIL: the figures at $dpi dpi differ from those at 96" >&2; status=1
    fi
done
exit $status
