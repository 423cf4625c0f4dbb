/*
 * A linear congruential generator whose draws and seeding share one state.
 */
#include "random15.h"

static unsigned long randomState = 1;

int Random15(void)
{
    // The mask keeps 32 bits where unsigned long has 64.
    randomState = (randomState * 1103515245UL + 12345UL) & 0xFFFFFFFFUL;
    return (int)((randomState / 65536UL) % 32768UL);
}

void Seed_Random15(unsigned long seed)
{
    randomState = seed & 0xFFFFFFFFUL;
}
