#include "rng.h"

uint32_t RngTable[RNG_TABLE_SIZE];
int32_t RngIndex;
uint32_t RngFillState;
int32_t StartupSeedState = 1;

// The R250 feedback tap: word i is renewed from word i + 103 (mod 250).
#define RNG_TAP_BACK 147
#define RNG_TAP_AHEAD 103

int32_t StartupSeedNext(void)
{
    // Multiply in unsigned arithmetic so the wrap modulo 2^32 is defined,
    // then hold the state signed as the generator was written.
    StartupSeedState = (int32_t)((uint32_t)StartupSeedState * 214013u + 2531011u);
    return (StartupSeedState >> 16) & 0x7FFF;
}

void RngFillSeed(int32_t seed)
{
    RngFillState = (uint32_t)seed;
}

uint32_t RngFillNext(void)
{
    RngFillState = RngFillState * 22695477u + 1u;
    return (RngFillState >> 16) & 0x7FFF;
}

void RngSeed(int32_t seed)
{
    int k;
    uint32_t mask = 0xFFFF;
    uint32_t top = 0x8000;

    RngFillSeed(seed);
    RngIndex = 0;
    for (k = 0; k < RNG_TABLE_SIZE; k++)
        RngTable[k] = RngFillNext();
    for (k = 0; k < RNG_TABLE_SIZE; k++)
        if (RngFillNext() > 0x4000)
            RngTable[k] |= 0x8000;
    // Sixteen words along a diagonal make the table's bit vectors linearly
    // independent, so the generator cannot fall into a short cycle.
    for (k = 0; k < 16; k++) {
        uint32_t *word = &RngTable[3 + 11 * k];
        *word = (*word & mask) | top;
        mask >>= 1;
        top >>= 1;
    }
}

uint32_t RngStep(void)
{
    int32_t i = RngIndex;
    int32_t partner = i >= RNG_TAP_BACK ? i - RNG_TAP_BACK : i + RNG_TAP_AHEAD;
    uint32_t value = RngTable[i] ^ RngTable[partner];
    RngTable[i] = value;
    RngIndex = i < RNG_TABLE_SIZE - 1 ? i + 1 : 0;
    return value;
}

uint32_t RngBelow(uint32_t n)
{
    uint32_t limit;
    uint32_t value;

    // Outside 1..65535 there is no answer: 0 has no quotient, and above
    // 65535 the limit is 0 and no draw could ever be accepted.
    if (n == 0 || n > 0xFFFF)
        return 0;
    limit = (0xFFFFu / n) * n;
    do {
        // Each attempt takes two steps; only the second one is used.
        RngStep();
        value = RngStep();
    } while (value >= limit);
    return value % n;
}
