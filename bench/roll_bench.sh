#!/bin/sh
# A Roll's cost from the click to the rewritten result boxes, measured
# inside the benchmark build: all eight rows ticked with count 9 and the
# custom die at 20 sides, then ROLLS real clicks on Roll (xdotool).
# Usage: roll_bench.sh BENCH_PROGRAM ROLLS   (DISPLAY must be set)
set -eu
program=$1
rolls=$2
out=$(mktemp)
trap 'rm -f "$out"' EXIT

VASKEREL_BENCH=roll:$rolls "$program" >"$out" &
pid=$!
i=0
until grep -q '^metrics' "$out"; do
    i=$((i + 1)); [ $i -gt 200 ] && { echo "roll_bench: no window" >&2; kill $pid; exit 1; }
    sleep 0.05
done
set -- $(grep '^metrics' "$out")
H=$2 M=$4
win=$(xdotool search --sync --pid $pid --name '^Vaskerel$' | head -1)
eval "$(xdotool getwindowgeometry --shell "$win")"
at() { xdotool mousemove $((X + $1)) $((Y + $2)) click 1; }
k=0
while [ $k -lt 8 ]; do
    at 7 $((k * H + 7))
    at $((20 + M / 2)) $((k * H + H / 2)); xdotool type 9
    k=$((k + 1))
done
at $((M + 35 + M - 3)) $((7 * H + H / 2)); xdotool type 20
n=0
while [ $n -lt "$rolls" ]; do
    at $((2 * M)) $((9 * H + (H + 5) / 2))
    n=$((n + 1))
    j=0
    until [ "$(grep -c '^roll' "$out")" -ge $n ] || ! kill -0 $pid 2>/dev/null; do
        j=$((j + 1)); [ $j -gt 200 ] && { echo "roll_bench: roll $n not reported" >&2; kill $pid; exit 1; }
        sleep 0.01
    done
done
wait $pid
grep '^roll' "$out" | awk '{print $2 / 1000}' | sort -n | awk -v rolls="$rolls" '
    { v[NR] = $1 }
    END {
        printf "| a Roll, %d clicks, all rows at count 9 | min | median | max |\n|---|---|---|---|\n", rolls
        printf "| BN_CLICKED to the rewritten result boxes on the screen | %.0f us | %.0f us | %.0f us |\n", v[1], v[int((NR + 1) / 2)], v[NR]
    }'
