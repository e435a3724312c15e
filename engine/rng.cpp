#include "rng.h"

uint32_t RngTable[RNG_TABLE_SIZE];
int32_t RngIndex;
uint32_t RngFillState;
int32_t StartupSeedState;

// The R250 feedback tap: word i is renewed from word i + 103 (mod 250).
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

// One step on the word at *index: renew it from its partner, 103 words on
// (the same word as 147 words back), and move the index on, wrapping after
// word 249. Written so that both wraps compile to conditional moves.
static inline uint32_t StepWord(int32_t *index)
{
    int32_t i = *index;
    int32_t partner = i + RNG_TAP_AHEAD;
    uint32_t value;

    if (partner >= RNG_TABLE_SIZE)
        partner -= RNG_TABLE_SIZE;
    value = RngTable[i] ^ RngTable[partner];
    RngTable[i] = value;
    *index = i + 1 == RNG_TABLE_SIZE ? 0 : i + 1;
    return value;
}

uint32_t RngStep(void)
{
    return StepWord(&RngIndex);
}

// The bound of the last RngBelow call, with its limit and its reciprocal
// ceil(2^32 / n), which gives the exact quotient of any 16-bit value by n.
// A row draws all its values with one bound, so the divisions are done once
// per row rather than twice per value.
static uint32_t BelowBound;
static uint32_t BelowLimit;
static uint32_t BelowReciprocal;

uint32_t RngBelow(uint32_t n)
{
    int32_t index;
    uint32_t value, quotient;

    // Outside 1..65535 there is no answer: 0 has no quotient, and above
    // 65535 the limit is 0 and no draw could ever be accepted.
    if (n - 1 > 0xFFFEu)
        return 0;
    if (n != BelowBound) {
        BelowBound = n;
        BelowLimit = (0xFFFFu / n) * n;
        BelowReciprocal = 0xFFFFFFFFu / n + 1;  // wraps to 0 for n = 1
    }
    index = RngIndex;
    do {
        // Each attempt takes two steps; only the second one is tested.
        StepWord(&index);
        value = StepWord(&index);
    } while (value >= BelowLimit);
    RngIndex = index;
    quotient = n == 1 ? value : (uint32_t)(((uint64_t)value * BelowReciprocal) >> 32);
    return value - quotient * n;
}
