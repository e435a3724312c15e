// Engine benchmarks: the cost of one die value from RngBelow against the
// standard library's generator and distribution, the floor of two bare
// table steps per value, and one full Roll of all eight rows.
//
// The benchmarks run in rounds, each benchmark once a round, in an order
// shuffled anew each round (Google Benchmark's random interleaving), all on
// the one processor the program starts on: a machine that speeds up, slows
// down or gets busy then weighs on every benchmark alike, and the two sides
// of a comparison run within a second of each other. The table gives each
// benchmark's CPU time per round as minimum, median and maximum, and each
// comparison as the ratio within each round, over the rounds.
//
//   vaskerel_bench [--rounds=N] [Google Benchmark's options]
//
// --benchmark_filter=RngBelow runs one part.
#include <benchmark/benchmark.h>

#include <sched.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "dice.h"
#include "rng.h"
#include "../resources/resource.h"

// The engine's front-end operations: every count field holds "9", the
// custom sides field "20".
void ReadFieldText(int fieldId, char *text)
{
    std::strcpy(text, fieldId == IDC_SIDES_CUSTOM ? "20" : "9");
}

void InvalidateRowBand(int) {}

static void Seed()
{
    InitEngine();
    RngSeed(StartupSeedNext() % 256);
}

static void BM_RngBelow(benchmark::State &state)
{
    uint32_t n = (uint32_t)state.range(0);
    Seed();
    for (auto _ : state)
        benchmark::DoNotOptimize(RngBelow(n));
}
BENCHMARK(BM_RngBelow)->Arg(6)->Arg(100);

static void BM_Mt19937Uniform(benchmark::State &state)
{
    std::mt19937 generator(41);
    std::uniform_int_distribution<uint32_t> die(0, (uint32_t)state.range(0) - 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(die(generator));
}
BENCHMARK(BM_Mt19937Uniform)->Arg(6)->Arg(100);

// The floor: what any draw of two table steps per value costs at the
// least. It is called as RngBelow is, one call per value that cannot be
// inlined, and does RngBelow's two steps on the engine's own table and
// index, with the index in a register between them, and nothing else: no
// bound, no retry, no reduction.
__attribute__((noinline)) static uint32_t TwoBareSteps(void)
{
    int32_t i = RngIndex;
    uint32_t value = 0;
    for (int step = 0; step < 2; step++) {
        int32_t partner = i + 103;
        if (partner >= RNG_TABLE_SIZE)
            partner -= RNG_TABLE_SIZE;
        value = RngTable[i] ^ RngTable[partner];
        RngTable[i] = value;
        i = i + 1 == RNG_TABLE_SIZE ? 0 : i + 1;
    }
    RngIndex = i;
    return value;
}

static void BM_TwoStepFloor(benchmark::State &state)
{
    Seed();
    for (auto _ : state)
        benchmark::DoNotOptimize(TwoBareSteps());
}
BENCHMARK(BM_TwoStepFloor);

static void BM_RollAllRowsCountNine(benchmark::State &state)
{
    Seed();
    ClearAllResults();
    for (DieRow &row : DieRows)
        row.Checked = 1;
    for (auto _ : state) {
        RollCheckedRows();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RollAllRowsCountNine);

// What the table shows of each benchmark.
struct Shown {
    const char *Name, *What;
};

static const Shown Benchmarks[] = {
    { "BM_RngBelow/6", "RngBelow(6), ns per value" },
    { "BM_RngBelow/100", "RngBelow(100), ns per value" },
    { "BM_Mt19937Uniform/6", "std::mt19937 + uniform_int_distribution, n = 6, ns per value" },
    { "BM_Mt19937Uniform/100", "std::mt19937 + uniform_int_distribution, n = 100, ns per value" },
    { "BM_TwoStepFloor", "two bare table steps (the floor), ns per value" },
    { "BM_RollAllRowsCountNine", "a Roll of all eight rows at count 9, ns per Roll" },
};

struct Ratio {
    const char *Over, *Under, *What;
};

static const Ratio Ratios[] = {
    { "BM_Mt19937Uniform/6", "BM_RngBelow/6", "std::mt19937 + uniform_int_distribution / RngBelow, n = 6" },
    { "BM_Mt19937Uniform/100", "BM_RngBelow/100", "std::mt19937 + uniform_int_distribution / RngBelow, n = 100" },
    { "BM_RngBelow/6", "BM_TwoStepFloor", "RngBelow / two bare steps, n = 6" },
    { "BM_RngBelow/100", "BM_TwoStepFloor", "RngBelow / two bare steps, n = 100" },
};

// Collects each benchmark's time round by round and prints the table at the
// end.
class TableReporter : public benchmark::BenchmarkReporter {
public:
    std::map<std::string, std::vector<double>> Times;   // by round
    int Round = 0;

    bool ReportContext(const Context &) override { return true; }

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            std::vector<double> &times = Times[run.benchmark_name()];
            times.resize(Round + 1, 0);
            times[Round] = run.GetAdjustedCPUTime();
        }
    }

    void Print(int rounds, int cpu) const
    {
        std::printf("| benchmark, %d rounds interleaved on processor %d | fastest round | median | slowest |\n",
                    rounds, cpu);
        std::printf("|---|---|---|---|\n");
        for (const Shown &b : Benchmarks)
            if (Times.count(b.Name)) {
                Spread s = SpreadOf(Times.at(b.Name));
                std::printf("| %s | %.2f | %.2f | %.2f |\n", b.What, s.Min, s.Median, s.Max);
            }
        std::printf("\n| ratio | of the fastest rounds | per round: min | median | max |\n"
                    "|---|---|---|---|---|\n");
        for (const Ratio &r : Ratios) {
            if (!Times.count(r.Over) || !Times.count(r.Under))
                continue;
            const std::vector<double> &over = Times.at(r.Over), &under = Times.at(r.Under);
            std::vector<double> ratios;
            for (size_t k = 0; k < over.size() && k < under.size(); k++)
                if (over[k] > 0 && under[k] > 0)
                    ratios.push_back(over[k] / under[k]);
            if (ratios.empty())
                continue;
            Spread s = SpreadOf(ratios);
            std::printf("| %s | %.2f | %.2f | %.2f | %.2f |\n", r.What,
                        SpreadOf(over).Min / SpreadOf(under).Min, s.Min, s.Median, s.Max);
        }
    }

private:
    struct Spread {
        double Min, Median, Max;
    };

    static Spread SpreadOf(std::vector<double> v)
    {
        std::sort(v.begin(), v.end());
        size_t n = v.size();
        return { v.front(), n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2, v.back() };
    }
};

// Stays on the processor it was started on: a benchmark that moves to
// another processor meets cold caches and another clock there.
static int PinToThisProcessor(void)
{
    int cpu = sched_getcpu();
    if (cpu < 0)
        return -1;
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    return sched_setaffinity(0, sizeof set, &set) == 0 ? cpu : -1;
}

int main(int argc, char **argv)
{
    int rounds = 40;
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    static char minTime[] = "--benchmark_min_time=0.05";
    static char warmup[] = "--benchmark_min_warmup_time=0.02";
    std::vector<char *> args = { argv[0], interleave, minTime, warmup };
    for (int i = 1; i < argc; i++) {
        if (std::strncmp(argv[i], "--rounds=", 9) == 0)
            rounds = std::atoi(argv[i] + 9);
        else
            args.push_back(argv[i]);
    }
    // One repetition a round: the rounds are the repetitions.
    static char once[] = "--benchmark_repetitions=1";
    args.push_back(once);
    int count = (int)args.size();
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()) || rounds < 1)
        return 1;
    int cpu = PinToThisProcessor();
    TableReporter table;
    for (table.Round = 0; table.Round < rounds; table.Round++)
        benchmark::RunSpecifiedBenchmarks(&table);
    table.Print(rounds, cpu);
    benchmark::Shutdown();
    return 0;
}
