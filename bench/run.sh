#!/bin/sh
# make bench: every benchmark in one run, printed as the tables the README
# carries (bench/README.md says how to run each part alone).
# Usage: bench/run.sh BUILD_DIR
set -eu
build=${1:-build}
bench=$build/bench
here=$(dirname "$0")

echo "## Engine (Google Benchmark, CPU time)"
"$bench/vaskerel_bench"

echo
echo "## Vaskerel.exe"
exe=$build/win32/Vaskerel.exe
if [ -f "$exe" ]; then
    printf "| size | imports |\n|---|---|\n"
    printf "| %s bytes | %s |\n" "$(stat -c %s "$exe")" \
        "$(i686-w64-mingw32-objdump -p "$exe" | awk '/DLL Name:/ {printf "%s%s", sep, $3; sep=", "}')"
fi

echo
echo "## Linux program (benchmark build, in Xvfb)"
sh "$here/../tools/with-xvfb.sh" sh "$here/startup.sh" "$bench" 101
echo
sh "$here/../tools/with-xvfb.sh" sh "$here/roll_bench.sh" "$bench/vaskerel_benchbuild" 101

echo
echo "## The accessibility bridge (benchmark build with and without it, in Xvfb)"
sh "$here/../tools/with-xvfb.sh" sh "$here/access.sh" "$bench" 31
