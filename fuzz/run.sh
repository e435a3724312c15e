#!/bin/sh
# Long fuzzing runs, one target after the other:
#   sh fuzz/run.sh [seconds per target]      (default 600; make fuzz)
# New inputs go to build/fuzz/corpus/<target>/, a crashing input to
# build/fuzz/crash-*; the seeds in fuzz/corpus/ are only read.
set -e
cd "$(dirname "$0")/.."
seconds=${1:-600}
build=build/fuzz
cmake -S fuzz -B $build -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build $build -j "$(nproc)"
for target in $build/*_fuzz; do
    name=$(basename "$target" _fuzz)
    mkdir -p $build/corpus/$name
    echo "== $name: $seconds s"
    "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1024 \
        -print_final_stats=1 -artifact_prefix=$build/ \
        $build/corpus/$name fuzz/corpus/$name 2>&1 |
        grep -E '^(stat::|Done|==[0-9]+==|SUMMARY)|ERROR|runtime error' || true
    [ -z "$(ls $build/crash-* $build/leak-* $build/timeout-* $build/oom-* 2>/dev/null)" ] ||
        { echo "fuzz: $name left a failing input in $build" >&2; exit 1; }
done
