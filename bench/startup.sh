#!/bin/sh
# The Linux program's start-up against a bare FLTK window of its client
# size, side by side (startup_bench). DISPLAY must be set.
# Usage: startup.sh BENCH_DIR PAIRS
set -eu
bench=$1
pairs=$2
# The benchmark build says its client size, and the bare window takes it.
set -- $(VASKEREL_BENCH=startup "$bench/vaskerel_benchbuild" | awk '/^client/ {print $2, $3}')
"$bench/startup_bench" "$pairs" \
    Vaskerel "VASKEREL_BENCH=startup $bench/vaskerel_benchbuild" \
    "bare FLTK window" "$bench/bare_window $1 $2"
