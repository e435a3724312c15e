#!/bin/sh
# The shipped program holds nothing of the test seam or of the benchmark
# build's measuring points; a test program that links the seam shows that
# the names looked for are the right ones.
#   shipped-symbols.sh PROGRAM TEST-PROGRAM
set -u
pattern='LayerTest|InstallMeasuringPoints|VASKEREL_BENCH'
found=$( { nm -C "$1"; strings "$1"; } 2>/dev/null | grep -E "$pattern")
if [ -n "$found" ]; then
    echo "FAIL: $1 holds test or benchmark code:" >&2
    echo "$found" | head -5 >&2
    exit 1
fi
if ! nm -C "$2" | grep -qE "$pattern"; then
    echo "FAIL: $2 should hold the seam, but none of its names are found" >&2
    exit 1
fi
echo "no seam or measuring point in $1"
