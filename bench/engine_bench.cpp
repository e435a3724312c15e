// Engine benchmarks: the cost of one die value from RngBelow against the
// standard library's generator and distribution, the floor of two bare
// table steps per value, and one full Roll of all eight rows.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>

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
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RngBelow)->Arg(6)->Arg(100);

static void BM_Mt19937Uniform(benchmark::State &state)
{
    std::mt19937 generator(41);
    std::uniform_int_distribution<uint32_t> die(0, (uint32_t)state.range(0) - 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(die(generator));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Mt19937Uniform)->Arg(6)->Arg(100);

// The floor: two bare table steps per value on the engine's own table and
// index, inline, with no bound, no retry and no reduction.
static void BM_TwoStepFloor(benchmark::State &state)
{
    Seed();
    for (auto _ : state) {
        int32_t i = RngIndex;
        uint32_t value = 0;
        for (int step = 0; step < 2; step++) {
            int32_t partner = i + 103;
            if (partner >= RNG_TABLE_SIZE)
                partner -= RNG_TABLE_SIZE;
            value = RngTable[i] ^= RngTable[partner];
            i = i + 1 == RNG_TABLE_SIZE ? 0 : i + 1;
        }
        RngIndex = i;
        benchmark::DoNotOptimize(value);
    }
    state.SetItemsProcessed(state.iterations());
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
    state.SetItemsProcessed(state.iterations() * DIE_ROW_COUNT * MAX_ROLLS_PER_ROW);
}
BENCHMARK(BM_RollAllRowsCountNine);

BENCHMARK_MAIN();
