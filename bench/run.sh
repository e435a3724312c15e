#!/bin/sh
# make bench: every benchmark in one run, printed as the table the README
# carries. Usage: bench/run.sh BUILD_DIR
set -eu
build=${1:-build}
bench=$build/bench

echo "## Engine (Google Benchmark, ns per value)"
"$bench/vaskerel_bench" --benchmark_min_time=0.5 --benchmark_min_warmup_time=0.3 --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
awk -F, '/_median"/ {
    name = $1; gsub(/"/, "", name); sub(/_median$/, "", name)
    ns[name] = $3 + 0; order[++n] = name
}
END {
    printf "| benchmark | median ns |\n|---|---|\n"
    for (i = 1; i <= n; i++) printf "| %s | %.2f |\n", order[i], ns[order[i]]
    printf "\n| ratio | value |\n|---|---|\n"
    printf "| std::mt19937 + uniform_int_distribution / RngBelow, n = 6 | %.2f |\n", ns["BM_Mt19937Uniform/6"] / ns["BM_RngBelow/6"]
    printf "| std::mt19937 + uniform_int_distribution / RngBelow, n = 100 | %.2f |\n", ns["BM_Mt19937Uniform/100"] / ns["BM_RngBelow/100"]
    printf "| RngBelow / two-step floor, n = 6 | %.2f |\n", ns["BM_RngBelow/6"] / ns["BM_TwoStepFloor"]
    printf "| RngBelow / two-step floor, n = 100 | %.2f |\n", ns["BM_RngBelow/100"] / ns["BM_TwoStepFloor"]
}'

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
sh "$(dirname "$0")/../tools/with-xvfb.sh" sh -c "
    '$bench/startup_bench' 21 '$bench/vaskerel_benchbuild' '$bench/bare_window' &&
    echo && sh '$(dirname "$0")/roll_bench.sh' '$bench/vaskerel_benchbuild' 50"
