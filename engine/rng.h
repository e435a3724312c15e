// R250 shift-register generator (Kirkpatrick and Stoll, J. Comput. Phys. 40,
// 1981) with the two linear congruential generators that seed it.
// All state is static; every value drawn follows from the fixed start-up state.
#ifndef VASKEREL_RNG_H
#define VASKEREL_RNG_H

#include <stdint.h>

#define RNG_TABLE_SIZE 250
// The start-up generator's state when the program starts (set by InitEngine).
#define STARTUP_SEED_FIRST_STATE 1

extern uint32_t RngTable[RNG_TABLE_SIZE];
extern int32_t RngIndex;
extern uint32_t RngFillState;
extern int32_t StartupSeedState;

int32_t StartupSeedNext(void);
void RngFillSeed(int32_t seed);
uint32_t RngFillNext(void);
void RngSeed(int32_t seed);
uint32_t RngStep(void);
uint32_t RngBelow(uint32_t n);

#endif
